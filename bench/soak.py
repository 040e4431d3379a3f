#!/usr/bin/env python3
"""The soak run against a web host on loopback: hostile clients hold idle connections (that send
nothing), trickling ones (one header byte a second, never finishing) and body tricklers (whole
headers of a POST, then one byte of its body a second), reopening any the host closes, while
one client asks for charts one after another. Prints how many chart requests were answered and
their latency percentiles. Bounded: a fixed time, a fixed number of connections, a time-out on
every request.

    soak.py PORT [--seconds 60] [--idle 300] [--trickle 50] [--body-trickle 50] [--path /Graphlet.dll?...]
"""
import argparse
import socket
import threading
import time

HOST = "127.0.0.1"


def connect(port):
    try:
        return socket.create_connection((HOST, port), timeout=2)
    except OSError:
        return None


# What each kind of holder sends: nothing at once, then one byte a second of its trickle.
HEADER_TRICKLE = (b"", b"GET /Graphlet.dll?Chart&string=backbone HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"x" * 4096)
BODY_TRICKLE = (b"POST /Graphlet.dll HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 60000\r\n\r\n",
                b"Chart&string=backbone&" + b"x" * 60000)


def hold(port, count, trickle, stop, stats):
    """Keeps `count` connections open until `stop`; a trickling one sends what `trickle` says
    (its first part at once, then one byte a second of the rest), an idle one (None) nothing."""
    conns = [None] * count
    offsets = [0] * count
    start, line = trickle if trickle else (b"", b"")
    while not stop.is_set():
        for i in range(count):
            if stop.is_set():
                break
            if conns[i] is None:
                conns[i] = connect(port)
                offsets[i] = 0
                if conns[i] is None:
                    continue
                stats["opened"] += 1
                if not trickle:
                    continue
                try:
                    conns[i].sendall(start)
                except OSError:
                    conns[i].close()
                    conns[i] = None
                    stats["cut"] += 1
                    continue
            if trickle:
                try:
                    conns[i].send(line[offsets[i] % len(line):][:1])
                    offsets[i] += 1
                except OSError:
                    conns[i].close()
                    conns[i] = None
                    stats["cut"] += 1
            else:
                # An idle connection: only look whether the host closed it.
                conns[i].setblocking(False)
                try:
                    if conns[i].recv(1024) == b"":
                        raise OSError
                except BlockingIOError:
                    pass
                except OSError:
                    conns[i].close()
                    conns[i] = None
                    stats["cut"] += 1
                    continue
                conns[i].setblocking(True)
        stop.wait(1.0)
    for c in conns:
        if c is not None:
            c.close()


def ask(port, path):
    """One chart request on a fresh connection; (status, seconds), status 0 when unanswered."""
    start = time.monotonic()
    try:
        with socket.create_connection((HOST, port), timeout=5) as s:
            s.settimeout(5)
            s.sendall(("GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n" % path).encode())
            data = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
        status = int(data.split(b" ", 2)[1]) if data.startswith(b"HTTP/") else 0
        ok = status == 200 and b"\r\n\r\n\xff\xd8" in data
        return (status if ok else 0), time.monotonic() - start
    except (OSError, ValueError, IndexError):
        return 0, time.monotonic() - start


def main():
    p = argparse.ArgumentParser()
    p.add_argument("port", type=int)
    p.add_argument("--seconds", type=float, default=60)
    p.add_argument("--idle", type=int, default=300)
    p.add_argument("--trickle", type=int, default=50)
    p.add_argument("--body-trickle", type=int, default=50)
    p.add_argument("--path", default="/Graphlet.dll?Chart&string=backbone&inte=1")
    a = p.parse_args()

    stop = threading.Event()
    idle_stats = {"opened": 0, "cut": 0}
    trickle_stats = {"opened": 0, "cut": 0}
    body_stats = {"opened": 0, "cut": 0}
    holders = [threading.Thread(target=hold, args=(a.port, a.idle, None, stop, idle_stats)),
               threading.Thread(target=hold, args=(a.port, a.trickle, HEADER_TRICKLE, stop, trickle_stats)),
               threading.Thread(target=hold, args=(a.port, a.body_trickle, BODY_TRICKLE, stop, body_stats))]
    for t in holders:
        t.start()
    time.sleep(2)  # let the hostile connections take their places first

    latencies, failed = [], 0
    end = time.monotonic() + a.seconds
    while time.monotonic() < end:
        status, seconds = ask(a.port, a.path)
        if status == 200:
            latencies.append(seconds)
        else:
            failed += 1
            time.sleep(0.01)  # a refused connection fails at once: no busy loop
    stop.set()
    for t in holders:
        t.join()

    latencies.sort()
    def pct(q):
        return latencies[min(len(latencies) - 1, int(q * len(latencies)))] * 1000 if latencies else float("nan")
    print("soak: %d s, %d idle, %d header-trickling and %d body-trickling connections held"
          % (a.seconds, a.idle, a.trickle, a.body_trickle))
    print("  idle connections opened %d, closed by the host %d" % (idle_stats["opened"], idle_stats["cut"]))
    print("  header tricklers opened %d, closed by the host %d" % (trickle_stats["opened"], trickle_stats["cut"]))
    print("  body tricklers opened %d, closed by the host %d" % (body_stats["opened"], body_stats["cut"]))
    print("  chart requests: %d answered, %d not answered" % (len(latencies), failed))
    print("  latency: p50 %.1f ms, p99 %.1f ms, max %.1f ms" % (pct(0.50), pct(0.99), pct(1.0)))


if __name__ == "__main__":
    main()

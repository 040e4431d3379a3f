#!/usr/bin/env bash
# The memory run: the web host's resident memory through a burst of chart requests. 100 charts
# one after another set the level, then wrk sends 20,000 chart requests over 128 connections,
# then the host idles; then come ten of the heaviest request (65,535 polls of 8 variables,
# inte2=-1) one after another, and the host idles again. Prints the RSS (summed over the worker
# processes of a web garden) after the first 100 charts, at the peak of the burst, after it,
# and after the heavy charts, and holds the last against the allocator's promise: each process
# keeps at most (threads + 2) x 8 MB of free memory (tools/webhost/HostAllocator.h).
#   bench/rss-load.sh [PROCESSES]
set -euo pipefail
cd "$(dirname "$0")/.."
processes=${1:-1}
threads=8
source bench/bench-host.sh
NETGLASS_HEAVY_TASK=1 netglass_bench_host "$processes" "$threads"

# Resident kilobytes of the host and its workers.
rss_kb() {
  local total=0 pid kb
  for pid in $host $(pgrep -P "$host" || true); do
    kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
    total=$((total + ${kb:-0}))
  done
  echo "$total"
}

# wrk with THREADS threads, CONNECTIONS connections and REQUESTS answers per thread, ended once
# every thread has its answers (or after SECONDS).
#   bounded_wrk THREADS CONNECTIONS REQUESTS SECONDS URL
bounded_wrk() {
  local threads=$1 connections=$2 requests=$3 seconds=$4 url=$5
  local done_file out
  done_file=$(mktemp)
  out=$(mktemp)
  wrk -t "$threads" -c "$connections" -d "${seconds}s" --latency -s bench/chart_load.lua "$url" -- \
    "$requests" "$done_file" >"$out" &
  local load=$!
  while kill -0 "$load" 2>/dev/null && [ "$(wc -l <"$done_file")" -lt "$threads" ]; do
    sleep 0.2
  done
  # wrk prints its summary on SIGINT.
  kill -INT "$load" 2>/dev/null || true
  wait "$load" || true
  grep -E 'requests in|Requests/sec|answers:|latency:|Non-2xx|Socket errors' "$out" || true
  rm -f "$done_file" "$out"
}

# Resident megabytes of each process, parent first.
rss_each() {
  local pid
  for pid in $host $(pgrep -P "$host" || true); do
    awk '/^VmRSS:/ { printf "%d ", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null || true
  done
}

url="http://127.0.0.1:$port/Graphlet.dll?Chart&string=backbone&inte=3"
bounded_wrk 1 1 100 120 "$url"
level=$(rss_kb)
level_each=$(rss_each)

peak=$level
sampler() {
  while :; do
    echo "$(rss_kb)"
    sleep 0.2
  done
}
samples=$(mktemp)
sampler >"$samples" &
sampling=$!
# 8 threads of 16 connections, 2,500 answers each.
bounded_wrk 8 128 2500 600 "$url"
kill "$sampling"
wait "$sampling" 2>/dev/null || true
peak=$(sort -n "$samples" | tail -1)
rm -f "$samples"
sleep 5
after=$(rss_kb)
burst_each=$(rss_each)

# The heaviest request, ten times one after another.
heavy="http://127.0.0.1:$port/Graphlet.dll?Chart&string=heavy&inte2=-1"
for _ in $(seq 10); do
  curl -s -o /dev/null -w "%{http_code} " "$heavy"
done
echo
sleep 5
heavy_after=$(rss_kb)
# Each process may keep its level (taken after the first charts, when every arena has done
# its share of work) and what its arenas may keep free.
promise=$(((level / 1024) + processes * (threads + 2) * 8))
echo "RSS: after 100 charts $((level / 1024)) MB, peak $((peak / 1024)) MB, after the burst and 5 s idle $((after / 1024)) MB"
echo "     after 10 heaviest charts and 5 s idle $((heavy_after / 1024)) MB (promised at most $promise MB:" \
  "$([ $((heavy_after / 1024)) -le "$promise" ] && echo kept || echo BROKEN))"
if [ "$processes" -gt 1 ]; then
  echo "  by process (the parent first): after 100 charts ${level_each}MB, after the burst ${burst_each}MB," \
    "after the heavy charts $(rss_each)MB"
fi

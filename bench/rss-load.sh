#!/usr/bin/env bash
# The memory run: the web host's resident memory through two runs, each held against the
# allocator's promise (tools/webhost/HostAllocator.h): each process keeps at most
# (threads + 2) x 8 MB of free memory beyond its level, the memory it holds after its first
# charts, when every arena has done its share of work.
#
# 1. The burst: a host of PROCESSES worker processes (default 1) of 8 threads. 100 charts one
#    after another set the level, then wrk sends 20,000 chart requests over 128 connections,
#    then the host idles; then come ten of the longest fetch (65,535 polls of 8 variables,
#    inte2=-1, of which the default 20 are plotted) one after another, and the host idles
#    again. Prints the RSS (summed over the worker processes of a web garden) after the first
#    100 charts, at the peak of the burst, after it, and after the long fetches.
# 2. The largest chart a URL can ask for: a web garden of 2 processes of 4 threads. 100 charts
#    set the level, then ten times Chart&string=heavy&inte=5&inte2=-1&inte3=-1 one after
#    another: size code 5 (1000 x 800), and -1 reaches the extension as 65535 (the low 16 bits
#    of a short), so the 65,535 newest polls of the 8 variables are fetched and all of them
#    but the newest plotted. Prints the RSS after the level's charts and after the largest
#    charts and 5 s idle, each process's RSS, and the bytes each worker's allocator has in
#    use then (read by attaching gdb and calling malloc_stats, whose report goes to the log).
# Each run ends with "kept" or "BROKEN".
#   bench/rss-load.sh [PROCESSES]
set -euo pipefail
cd "$(dirname "$0")/.."
processes=${1:-1}
source scripts/common.sh
netglass_install_packages gdb
source bench/bench-host.sh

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

# "kept" when the resident kilobytes AFTER are within the promise over the level LEVEL of
# PROCESSES processes of THREADS threads, else "BROKEN".
#   promise_word AFTER LEVEL PROCESSES THREADS
promise_mb() { echo $((($1 / 1024) + $2 * ($3 + 2) * 8)); }
promise_word() {
  [ $(($1 / 1024)) -le "$(promise_mb "$2" "$3" "$4")" ] && echo kept || echo BROKEN
}

# The bytes in use in the allocator of each serving process (the workers of a garden, else
# the host): malloc_stats, called through gdb, reports to the process's standard error, the
# host's log; its last "Total" block is read.
in_use_each() {
  local log=$1 pid servers
  servers=$(pgrep -P "$host" || true)
  [ -n "$servers" ] || servers=$host
  for pid in $servers; do
    if gdb -p "$pid" -batch -ex 'call (void) malloc_stats()' >/dev/null 2>&1; then
      sleep 0.2
      awk '/^Total \(incl\. mmap\):/ { total = 1; next }
           total && /^in use bytes/ { bytes = $NF; total = 0 }
           END { printf "%d ", bytes }' "$log"
    else
      printf "? "
    fi
  done
}

stop_host() {
  kill "$host" 2>/dev/null || true
  wait "$host" 2>/dev/null || true
}

# --- 1. The burst ---------------------------------------------------------------------------
threads=8
NETGLASS_HEAVY_TASK=1 netglass_bench_host "$processes" "$threads"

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

# The longest fetch, ten times one after another.
long="http://127.0.0.1:$port/Graphlet.dll?Chart&string=heavy&inte2=-1"
for _ in $(seq 10); do
  curl -s -o /dev/null -w "%{http_code} " "$long"
done
echo
sleep 5
long_after=$(rss_kb)
echo "The burst, $processes process(es) of $threads threads:"
echo "RSS: after 100 charts $((level / 1024)) MB, peak $((peak / 1024)) MB, after the burst and 5 s idle $((after / 1024)) MB"
echo "     after 10 longest fetches and 5 s idle $((long_after / 1024)) MB (promised at most" \
  "$(promise_mb "$level" "$processes" "$threads") MB: $(promise_word "$long_after" "$level" "$processes" "$threads"))"
if [ "$processes" -gt 1 ]; then
  echo "  by process (the parent first): after 100 charts ${level_each}MB, after the burst ${burst_each}MB," \
    "after the long fetches $(rss_each)MB"
fi
stop_host

# --- 2. The largest chart -------------------------------------------------------------------
# The same store (HARBORMON_DB, made for the burst), served by a web garden of 2 processes of
# 4 threads.
processes=2
threads=4
build=${NETGLASS_BENCH_BUILD:-build-bench}
log=$build/load/webhost-largest.log
"$build/tools/webhost/webhost" --listen 127.0.0.1 --port "$port" --threads "$threads" \
  --processes "$processes" "$build/web/libgraphlet.so" 2>"$log" &
host=$!
netglass_wait_for_http "http://127.0.0.1:$port/"
# Two connections, so that both workers draw charts before the level is taken.
bounded_wrk 2 2 50 120 "$url"
level=$(rss_kb)
level_each=$(rss_each)
largest="http://127.0.0.1:$port/Graphlet.dll?Chart&string=heavy&inte=5&inte2=-1&inte3=-1"
for _ in $(seq 10); do
  curl -s -o /dev/null --max-time 300 -w "%{http_code} " "$largest"
done
echo
sleep 5
largest_after=$(rss_kb)
echo "The largest chart, $processes processes of $threads threads:"
echo "RSS: after 100 charts $((level / 1024)) MB, after 10 largest charts and 5 s idle $((largest_after / 1024)) MB" \
  "(promised at most $(promise_mb "$level" "$processes" "$threads") MB:" \
  "$(promise_word "$largest_after" "$level" "$processes" "$threads"))"
echo "  by process (the parent first): after 100 charts ${level_each}MB, after the largest charts $(rss_each)MB"
echo "  bytes in use in each worker's allocator: $(in_use_each "$log")"

#!/usr/bin/env bash
# The memory run: the web host's resident memory through a burst of chart requests. 100 charts
# one after another set the level, then wrk sends 20,000 chart requests over 128 connections,
# then the host idles. Prints the RSS (summed over the worker processes of a web garden) after
# the first 100 charts, at the peak of the burst and after it.
#   bench/rss-load.sh [PROCESSES]
set -euo pipefail
cd "$(dirname "$0")/.."
processes=${1:-1}
source bench/bench-host.sh
netglass_bench_host "$processes" 8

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
echo "RSS: after 100 charts $((level / 1024)) MB, peak $((peak / 1024)) MB, after the burst and 5 s idle $((after / 1024)) MB"
if [ "$processes" -gt 1 ]; then
  echo "  by process (the parent first): after 100 charts ${level_each}MB, after the burst $(rss_each)MB"
fi

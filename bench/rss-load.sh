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

url="http://127.0.0.1:$port/Graphlet.dll?Chart&string=backbone&inte=3"
wrk -t 1 -c 1 -d 120s -s bench/chart_load.lua "$url" -- 100 | grep -E 'answers:'
level=$(rss_kb)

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
wrk -t 8 -c 128 -d 600s --latency -s bench/chart_load.lua "$url" -- 2500 |
  grep -E 'requests in|Requests/sec|answers:|latency:|Non-2xx|Socket errors'
kill "$sampling"
wait "$sampling" 2>/dev/null || true
peak=$(sort -n "$samples" | tail -1)
rm -f "$samples"
sleep 5
after=$(rss_kb)
echo "RSS: after 100 charts $((level / 1024)) MB, peak $((peak / 1024)) MB, after the burst and 5 s idle $((after / 1024)) MB"

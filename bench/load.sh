#!/usr/bin/env bash
# The load run: a Release build of the web host and Graphlet over the demo store, asked by wrk
# on loopback for a size code 3 chart of 20 polls of 4 variables, with one and with eight
# connections. Prints requests per second, p50 and p99 latency, and how many answers were
# charts, busy pictures (the chart object was in use) or anything else.
#   bench/load.sh [SECONDS] [PROCESSES]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
processes=${2:-1}
source bench/bench-host.sh
netglass_bench_host "$processes" 8

# backbone: the demo task of 4 variables; 20 polls fetched and plotted is the default.
url="http://127.0.0.1:$port/Graphlet.dll?Chart&string=backbone&inte=3"
for connections in 1 8; do
  echo "== $connections connection(s), $seconds s, $processes process(es)"
  wrk -t "$connections" -c "$connections" -d "${seconds}s" --latency -s bench/chart_load.lua "$url" |
    grep -E 'Requests/sec|answers:|latency:|Non-2xx|Socket errors'
done

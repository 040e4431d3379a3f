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
source scripts/common.sh
netglass_install_packages
netglass_build build-bench -DCMAKE_BUILD_TYPE=Release -DNETGLASS_TESTS=OFF -DNETGLASS_BENCH=ON

export HARBORMON_DB="$PWD/build-bench/load/harbormon.sqlite3"
mkdir -p "$(dirname "$HARBORMON_DB")"
rm -f "$HARBORMON_DB" "$HARBORMON_DB-wal" "$HARBORMON_DB-shm"
build-bench/tools/harbormon-store/harbormon-store demo

port=${NETGLASS_LOAD_PORT:-18080}
build-bench/tools/webhost/webhost --listen 127.0.0.1 --port "$port" --threads 8 --processes "$processes" \
  build-bench/web/libgraphlet.so 2>"build-bench/load/webhost.log" &
host=$!
trap 'kill $host 2>/dev/null; wait $host 2>/dev/null || true' EXIT
netglass_wait_for_http "http://127.0.0.1:$port/"

# backbone: the demo task of 4 variables; 20 polls fetched and plotted is the default.
url="http://127.0.0.1:$port/Graphlet.dll?Chart&string=backbone&inte=3"
for connections in 1 8; do
  echo "== $connections connection(s), $seconds s, $processes process(es)"
  wrk -t "$connections" -c "$connections" -d "${seconds}s" --latency -s bench/chart_load.lua "$url" |
    grep -E 'Requests/sec|answers:|latency:|Non-2xx|Socket errors'
done

#!/usr/bin/env bash
# The load run: a Release build of the web host and Graphlet over the demo store, asked by wrk
# on loopback for a chart of the demo task of 4 variables, with one and with eight connections.
# Prints requests per second, p50 and p99 latency, and how many answers were charts, busy
# pictures (the chart object was in use) or anything else.
#   bench/load.sh [-s SIZE] [-p POLLS] [SECONDS] [PROCESSES]
# SIZE is the size code (1-5, default 3); POLLS how many polls are fetched and plotted (2 or
# more, default 20; the demo task holds 3,000, so more show as 3,000).
set -euo pipefail
cd "$(dirname "$0")/.."
size=3
polls=20
usage() { echo "usage: bench/load.sh [-s SIZE] [-p POLLS] [SECONDS] [PROCESSES]" >&2; exit 2; }
while getopts "s:p:h" option; do
  case $option in
    s) size=$OPTARG ;;
    p) polls=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[[ $size =~ ^[1-5]$ ]] || usage
[[ $polls =~ ^[0-9]+$ ]] && (( polls >= 2 && polls <= 65535 )) || usage
seconds=${1:-10}
processes=${2:-1}
source bench/bench-host.sh
netglass_bench_host "$processes" 8

# backbone: the demo task of 4 variables.
url="http://127.0.0.1:$port/Graphlet.dll?Chart&string=backbone&inte=$size&inte2=$polls&inte3=$polls"
for connections in 1 8; do
  echo "== size $size, $polls polls, $connections connection(s), $seconds s, $processes process(es)"
  wrk -t "$connections" -c "$connections" -d "${seconds}s" --latency -s bench/chart_load.lua "$url" |
    grep -E 'Requests/sec|answers:|latency:|Non-2xx|Socket errors'
done

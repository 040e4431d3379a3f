#!/usr/bin/env bash
# The soak run: 300 idle connections, 50 that trickle their headers and 50 that trickle a body
# held against the web host for 60 s while a client asks for size code 1 charts one after
# another (bench/soak.py). Prints how many chart requests were answered and their p50 and p99
# latency.
#   bench/soak.sh [SECONDS] [PROCESSES]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
processes=${2:-1}
source bench/bench-host.sh
netglass_bench_host "$processes" 4
python3 bench/soak.py "$port" --seconds "$seconds" --idle 300 --trickle 50 --body-trickle 50

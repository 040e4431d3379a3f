#!/usr/bin/env bash
# Makes the README's pictures with the build users run (the app preset, in build-app): fills
# a demo Harbormon store of its own, serves it with the web host on a loopback port (18088, or
# $NETGLASS_PICTURES_PORT) and saves what Graphlet answers for one chart and for one failing
# request into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
netglass_install_packages
netglass_build_preset app
dir=build-app

work=$(mktemp -d)
export HARBORMON_DB="$work/harbormon.sqlite3"
"$dir"/tools/harbormon-store/harbormon-store demo

port=${NETGLASS_PICTURES_PORT:-18088}
"$dir"/tools/webhost/webhost --listen 127.0.0.1 --port "$port" "$dir"/web/libgraphlet.so 2>"$work/webhost.log" &
host=$!
trap 'kill $host 2>/dev/null; wait $host 2>/dev/null || true; rm -rf "$work"' EXIT
netglass_wait_for_http "http://127.0.0.1:$port/"

mkdir -p docs
# The backbone task's counters as their change per second: 18 changes of the latest 20 polls.
curl -sf -o docs/chart.jpg "http://127.0.0.1:$port/Graphlet.dll?Chart&string=backbone&inte4=2&inte5=300"
# A request without a task name.
curl -sf -o docs/error.jpg "http://127.0.0.1:$port/Graphlet.dll?Chart&string="
ls -l docs/chart.jpg docs/error.jpg

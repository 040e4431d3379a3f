#!/usr/bin/env bash
# Installs what is missing, builds what users run (the app preset, in build-app), fills a demo
# Harbormon store and serves charts on 127.0.0.1:8080 until Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
netglass_install_packages
netglass_build_preset app
build=build-app

# The demo keeps a store of its own, made anew on every run.
export HARBORMON_DB="$PWD/$build/demo/harbormon.sqlite3"
mkdir -p "$(dirname "$HARBORMON_DB")"
rm -f "$HARBORMON_DB" "$HARBORMON_DB-wal" "$HARBORMON_DB-shm"
"$build"/tools/harbormon-store/harbormon-store demo
echo "Demo tasks (name, variables, polls):"
"$build"/tools/harbormon-store/harbormon-store list
mapfile -t tasks < <("$build"/tools/harbormon-store/harbormon-store list | cut -f1)

base=http://127.0.0.1:8080
cat <<PAGE

Open $base/ in a browser: a page that shows a chart of every demo task.

Each chart by itself, by task and size code (inte=1: 400 x 300, 2: 600 x 400, 3: 750 x 500,
4: 800 x 600, 5: 1000 x 800):
PAGE
for task in "${tasks[@]}"; do
  for size in 1 2 3 4 5; do
    echo "  $base/Graphlet.dll?Chart&string=$task&inte=$size"
  done
done
cat <<TRY

More to try, while it serves:
  $base/Graphlet.dll?Chart&string=gateway&inte4=2&inte5=300    # 18 changes per second of the latest 20 polls
  $base/Graphlet.dll?Chart&string=backbone&inte2=60&inte3=60   # the 59 polls before the newest
  $base/Graphlet.dll?Chart&string=gateway&string2=debug        # the polls as text
  $base/Graphlet.dll?Chart&string=                             # the error picture
Ctrl-C stops the server.

TRY
exec "$build"/tools/webhost/webhost --listen 127.0.0.1 --port 8080 --static res/web "$build"/web/libgraphlet.so

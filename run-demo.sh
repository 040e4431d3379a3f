#!/usr/bin/env bash
# Installs what is missing, builds the release, fills a demo Harbormon store and serves charts
# on 127.0.0.1:8080 until Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
netglass_install_packages
netglass_build build -DCMAKE_BUILD_TYPE=Release -DNETGLASS_TESTS=OFF

# The demo keeps a store of its own, made anew on every run.
export HARBORMON_DB="$PWD/build/demo/harbormon.sqlite3"
mkdir -p "$(dirname "$HARBORMON_DB")"
rm -f "$HARBORMON_DB" "$HARBORMON_DB-wal" "$HARBORMON_DB-shm"
build/tools/harbormon-store/harbormon-store demo
echo "Demo tasks (name, variables, polls):"
build/tools/harbormon-store/harbormon-store list

cat <<'TRY'

Try, while it serves:
  curl 'http://127.0.0.1:8080/Graphlet.dll?Chart&string=gateway&string2=debug'
  curl 'http://127.0.0.1:8080/Graphlet.dll?Chart'          # no task: 400
Ctrl-C stops the server.

TRY
exec build/tools/webhost/webhost --listen 127.0.0.1 --port 8080 build/web/libgraphlet.so

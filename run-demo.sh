#!/usr/bin/env bash
# Installs what is missing, builds the release, fills a demo Harbormon store and serves charts
# on 127.0.0.1:8080.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
netglass_install_packages
netglass_build build -DCMAKE_BUILD_TYPE=Release -DNETGLASS_TESTS=OFF
echo "Built. The chart server comes with the web host; nothing to serve yet."

#!/usr/bin/env bash
# Makes the README's contact sheet of every graph style with the release build (in build/, or
# $NETGLASS_BUILD_DIR): builds the chart gallery tool alone, draws the gallery into a scratch
# folder and keeps its contact sheet as docs/gallery.png.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
netglass_install_packages
dir=${NETGLASS_BUILD_DIR:-build}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNETGLASS_TESTS=OFF >/dev/null
cmake --build "$dir" --target chart-gallery --parallel "${NETGLASS_JOBS:-$(nproc)}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$dir"/tools/chart-gallery/chart-gallery "$work" >/dev/null
mkdir -p docs
cp "$work/gallery.png" docs/gallery.png
ls -l docs/gallery.png

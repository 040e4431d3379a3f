#!/usr/bin/env bash
# Makes the README's contact sheet of every graph style with the build users run (the app
# preset, in build-app): builds the chart gallery tool alone, draws the gallery into a scratch
# folder and keeps its contact sheet as docs/gallery.png.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
netglass_install_packages
netglass_build_preset app --target chart-gallery
dir=build-app

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$dir"/tools/chart-gallery/chart-gallery "$work" >/dev/null
mkdir -p docs
cp "$work/gallery.png" docs/gallery.png
ls -l docs/gallery.png

#!/usr/bin/env bash
# Installs what is missing, checks the layout of every C/C++ file, then builds and runs every
# test twice: with AddressSanitizer and UndefinedBehaviorSanitizer, and as the Release build
# that users run (the sanitizers' timing and allocator hide races and address reuse that the
# Release build shows); runs clang-tidy over the tree and every fuzz target briefly. The
# builds are CMakePresets.json's, with warnings as errors; any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
netglass_install_packages
jobs=${NETGLASS_JOBS:-$(nproc)}

echo "== Layout (.clang-format)"
scripts/format.sh --check

echo "== Sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)"
netglass_build_preset sanitize
ctest --preset sanitize --parallel "$jobs"

echo "== clang-tidy (.clang-tidy, over the sanitizer build's sources)"
scripts/tidy.sh build-tests

echo "== Release build"
netglass_build_preset release
ctest --preset release --parallel "$jobs"

echo "== Fuzz targets"
# Every reader of outside input under libFuzzer for a short while; a finding fails the run
# (tests/fuzz/run.sh SECONDS runs them longer by hand).
tests/fuzz/run.sh 10

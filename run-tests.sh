#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: with AddressSanitizer and
# UndefinedBehaviorSanitizer, and as the Release build that users run (the sanitizers' timing
# and allocator hide races and address reuse that the Release build shows); then runs every
# fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
netglass_install_packages
jobs=${NETGLASS_JOBS:-$(nproc)}

echo "== Sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)"
netglass_build build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNETGLASS_SANITIZE=ON -DNETGLASS_TESTS=ON
(
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  ctest --test-dir build-tests --output-on-failure --parallel "$jobs" --timeout 600
)

echo "== Release build"
netglass_build build-release -DCMAKE_BUILD_TYPE=Release -DNETGLASS_SANITIZE=OFF -DNETGLASS_TESTS=ON
ctest --test-dir build-release --output-on-failure --parallel "$jobs" --timeout 600

echo "== Fuzz targets"
# Every reader of outside input under libFuzzer for a short while; a finding fails the run
# (tests/fuzz/run.sh SECONDS runs them longer by hand).
tests/fuzz/run.sh 10

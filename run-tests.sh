#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
netglass_install_packages
netglass_build build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNETGLASS_SANITIZE=ON -DNETGLASS_TESTS=ON
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-tests --output-on-failure --parallel "$(nproc)" --timeout 600

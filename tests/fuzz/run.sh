#!/usr/bin/env bash
# tests/fuzz/run.sh [SECONDS] [TARGET...]
# Builds the libFuzzer targets with clang in build-fuzz (the fuzz preset) and runs each for
# SECONDS (default 20) on a working copy of its seeds, with its dictionary when it has one. The
# checked-in seeds stay as they are; what a run learns stays in build-fuzz/corpus. An input
# that crashes, leaks or breaks a target's checks is saved as build-fuzz/findings/TARGET/crash-*,
# and the script then fails.
#
# Longer runs by hand: tests/fuzz/run.sh 3600 archive, or call the binary directly, e.g.
#   build-fuzz/tests/fuzz/fuzz-archive -jobs=3 -workers=3 build-fuzz/corpus/archive
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh

seconds=${1:-20}
shift || true
case "$seconds" in
  '' | *[!0-9]*) echo "usage: tests/fuzz/run.sh [SECONDS] [TARGET...]" >&2; exit 2 ;;
esac

netglass_install_packages
build=build-fuzz
# CMakePresets.json's fuzz build: only the targets and what they link, as clang does not put
# the sanitizers' runtime into the shared libraries, which their link refuses.
netglass_build_preset fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in tests/fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=()
for name in "${targets[@]}"; do
  exe=$build/tests/fuzz/fuzz-$name
  [ -x "$exe" ] || { echo "fuzz: no target $name" >&2; failed+=("$name"); continue; }
  corpus=$build/corpus/$name
  findings=$build/findings/$name
  mkdir -p "$corpus" "$findings"
  options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/")
  asan=$ASAN_OPTIONS
  # A target's own limits, where its inputs must stay within tighter ones.
  case "$name" in
    draw | archive-draw)
      options+=(-timeout=10 -rss_limit_mb=512)
      # A draw frees device buffers of megabytes by the thousand, and the sanitizer's default
      # quarantine (256 MB) keeps freed memory from reuse: after an hour's corpus it held the
      # process some 240 MB above what the draws use, and the leak scan at exit took it past
      # the limit that is meant for one draw. 16 MB still holds the frees of the draw that
      # just ran.
      asan+=:quarantine_size_mb=16
      ;;
    *) options+=(-timeout=30 -rss_limit_mb=2048) ;;
  esac
  [ -f "tests/fuzz/dict/$name.dict" ] && options+=(-dict="tests/fuzz/dict/$name.dict")
  log=$build/findings/$name.log
  echo "fuzz: $name for ${seconds}s"
  if ASAN_OPTIONS=$asan "$exe" "${options[@]}" "$corpus" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
    # The last status line and the run's totals.
    grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$log" | tail -n 1 || true
    grep -E '^stat::number_of_executed_units' "$log" || true
  else
    tail -n 40 "$log"
    echo "fuzz: $name FAILED; its input is in $findings/" >&2
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failing targets: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran clean"

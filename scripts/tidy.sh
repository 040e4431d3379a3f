#!/usr/bin/env bash
# scripts/tidy.sh [BUILD_DIR] [FILE_REGEX]
# Runs clang-tidy 14 with the tree's .clang-tidy over every source file of BUILD_DIR's
# compilation database (default build-tests, the sanitizer build, configured here when it has
# no database yet), or over those whose path matches FILE_REGEX, in parallel. Each finding is
# printed once, with its file's path in the tree (headers are reached through the build's
# include links); any finding fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

case "${1:-}" in
  -*) echo "usage: scripts/tidy.sh [BUILD_DIR] [FILE_REGEX]" >&2; exit 2 ;;
esac
build=${1:-build-tests}
files=${2:-"^$root/(about|bench|chart|platform|setup|tests|tools|web)/"}
tidy=${CLANG_TIDY:-clang-tidy-14}
runner=${RUN_CLANG_TIDY:-run-clang-tidy-14}
for tool in "$tidy" "$runner"; do
  command -v "$tool" >/dev/null || { echo "tidy: $tool is missing (scripts/common.sh installs it)" >&2; exit 2; }
done
if [ ! -f "$build/compile_commands.json" ]; then
  [ "$build" = build-tests ] || { echo "tidy: $build has no compile_commands.json" >&2; exit 2; }
  cmake --preset sanitize >/dev/null
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# The build's compiler warnings are the compilers' to report (the CI builds make them errors):
# here they stay warnings, and gcc's own warning options are no error for clang.
"$runner" -clang-tidy-binary "$(command -v "$tidy")" -p "$build" -j "${NETGLASS_JOBS:-$(nproc)}" -quiet \
  -extra-arg=-Wno-error -extra-arg=-Wno-unknown-warning-option "$files" >"$log" 2>&1 || status=$?

# The findings, each once, by the real path of its file.
found=0
python3 - "$log" "$root" <<'PY' || found=$?
import os, re, sys
log, root = sys.argv[1], sys.argv[2]
text = re.sub(r'\x1b\[[0-9;]*m', '', open(log, encoding='utf-8', errors='replace').read())
seen, lines, show = set(), [], False
for line in text.splitlines():
    m = re.match(r'^(/[^:]+):(\d+):(\d+): (warning|error): (.*)$', line)
    if m:
        path = os.path.relpath(os.path.realpath(m.group(1)), root)
        key = (path, m.group(2), m.group(3), m.group(5))
        show = key not in seen
        seen.add(key)
        if show:
            lines.append(f'{path}:{m.group(2)}:{m.group(3)}: {m.group(4)}: {m.group(5)}')
    elif re.match(r'^\S*clang-tidy\S*\s', line):
        # The runner's echo of the next file's command line ends the finding before it.
        show = False
    elif show and not re.match(r'^(\d+ warnings? (and \d+ errors? )?generated|Suppressed|Use -header-filter|Error while processing)', line):
        lines.append(line)
if lines:
    print('\n'.join(lines))
findings = sum(1 for k in seen)
checks = {}
for (_, _, _, message) in seen:
    c = re.search(r'\[([^\]]+)\]$', message)
    checks[c.group(1) if c else 'compiler'] = checks.get(c.group(1) if c else 'compiler', 0) + 1
for name, count in sorted(checks.items(), key=lambda x: -x[1]):
    print(f'{count:6d} {name}')
sys.exit(1 if findings else 0)
PY
if [ $found -ne 0 ]; then
  echo "tidy: clang-tidy has findings (above); fix them, or say in .clang-tidy why a check is left out" >&2
  exit 1
fi
if [ $status -ne 0 ]; then
  # A run that failed without a finding: a file that clang could not read, say.
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E "error|Error" | sort -u | head -n 40 >&2
  echo "tidy: clang-tidy failed (above)" >&2
  exit 1
fi
echo "tidy: no findings"

#!/usr/bin/env bash
# scripts/format.sh [--check] [FILE...]
# Formats every tracked C/C++ file (or the files named) in place with clang-format 14 and the
# tree's .clang-format. With --check nothing is written: each file that would change is listed
# with the lines it would change, the first differences are shown, and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=${CLANG_FORMAT:-clang-format-14}
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
case "${1:-}" in
  -*) echo "usage: scripts/format.sh [--check] [FILE...]" >&2; exit 2 ;;
esac
command -v "$formatter" >/dev/null || { echo "format: $formatter is missing (scripts/common.sh installs it)" >&2; exit 2; }

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
fi
jobs=${NETGLASS_JOBS:-$(nproc)}

if [ $check -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -r -P "$jobs" -n 40 "$formatter" -i
  exit 0
fi

# The files are formatted as copies in a scratch folder (clang-format starts once per batch of
# files, not once per file), and both copies are compared at once.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/a" "$scratch/b"
for copy in a b; do
  printf '%s\0' "${files[@]}" | tar -c --null -T - | tar -x -C "$scratch/$copy"
done
cp .clang-format "$scratch/b/"
(cd "$scratch/b" && printf '%s\0' "${files[@]}" | xargs -0 -r -P "$jobs" -n 40 "$formatter" -i)
rm "$scratch/b/.clang-format"
# One line per file that would change: the number of its lines that would change, and its name.
report=$(cd "$scratch" && diff -r a b |
  awk '/^diff / {file = substr($(NF - 1), 3)} /^</ {n[file]++} END {for (f in n) printf "%6d %s\n", n[f], f}' |
  sort -k2 || true)
if [ -z "$report" ]; then
  echo "format: ${#files[@]} files as .clang-format lays them out"
  exit 0
fi
echo "$report"
shown=0
while read -r _ file; do
  [ $shown -ge 3 ] && break
  diff -u --label "$file" --label "$file (formatted)" "$file" "$scratch/b/$file" | head -n 60 || true
  shown=$((shown + 1))
done <<<"$report"
count=$(wc -l <<<"$report")
lines=$(awk '{s += $1} END {print s}' <<<"$report")
echo "format: $count of ${#files[@]} files differ from .clang-format's layout ($lines lines); scripts/format.sh rewrites them" >&2
exit 1

#!/usr/bin/env bash
# The cost of a large REGEDIT4 import and of exporting it again, for one or two builds of the reg
# tool side by side (a build before a change and one after it, say), in one run:
#   bench/reg-import-export.sh [VALUES] REG [REG...]
# The text: one key with VALUES (default 1,000,000) text values of some 20 bytes each. For each
# reg: the wall time of `reg import` into a new store and its peak memory (the largest resident
# set, as /usr/bin/time reports it), the store's file and the log (-wal) that the import leaves
# beside it once it has ended, and the wall time and size of `reg export` of the key. Each reg
# runs ROUNDS times (default 3, NETGLASS_BENCH_ROUNDS), on a new store each time; the medians are
# printed (the peak in bytes).
set -euo pipefail

values=1000000
if [[ ${1:-} =~ ^[0-9]+$ ]]; then
  values=$1
  shift
fi
(( $# >= 1 )) || { echo "usage: bench/reg-import-export.sh [VALUES] REG [REG...]" >&2; exit 2; }
rounds=${NETGLASS_BENCH_ROUNDS:-3}

work=$(mktemp -d "${TMPDIR:-/tmp}/ngregbench.XXXXXX")
trap 'rm -rf "$work"' EXIT
text=$work/values.reg
{
  printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Bench]\n'
  awk -v n="$values" 'BEGIN { for (i = 0; i < n; i++) printf "\"V%07d\"=\"value text %09d\"\n", i, i }'
} > "$text"

seconds() { date +%s.%N; }
since() { awk -v from="$1" -v to="$(seconds)" 'BEGIN { print to - from }'; }
size() { stat -c %s "$1" 2>/dev/null || echo 0; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%d values, a text of %d bytes, %d rounds (medians)\n\n' "$values" "$(size "$text")" "$rounds"
# One file of figures per reg, a line per round; the builds take turns within each round, so
# that a machine busier at one time than another weighs on all of them alike.
for (( round = 0; round < rounds; round++ )); do
  for (( r = 1; r <= $#; r++ )); do
    reg=${!r}
    store=$work/store
    rm -rf "$store"
    mkdir "$store"
    export NETGLASS_REGISTRY=$store/registry.sqlite3
    start=$(seconds)
    /usr/bin/time -f %M -o "$work/peak" "$reg" import "$text"
    imported=$(since "$start")
    peak=$(( $(tail -n 1 "$work/peak") * 1024 ))
    start=$(seconds)
    "$reg" export 'HKLM\SOFTWARE\Bench' "$store/export.reg"
    exported=$(since "$start")
    echo "$imported $(size "$NETGLASS_REGISTRY") $(size "$NETGLASS_REGISTRY-wal") $exported" \
      "$(size "$store/export.reg")" "$peak" >> "$work/figures-$r"
  done
done

printf '%-44s %10s %12s %12s %12s %10s %12s\n' reg 'import s' 'import peak' 'store bytes' 'log bytes' 'export s' \
  'export bytes'
for (( r = 1; r <= $#; r++ )); do
  column() { awk -v c="$1" '{ print $c }' "$work/figures-$r" | median; }
  printf '%-44s %10.2f %12d %12d %12d %10.2f %12d\n' "${!r}" "$(column 1)" "$(column 6)" "$(column 2)" \
    "$(column 3)" "$(column 4)" "$(column 5)"
done

#!/usr/bin/env bash
# The comparison run: the CPU that the web host spends on one chart of noisy counters, beside
# gnuplot and rrdtool drawing the same data, all in one run.
#
# The data: a task of 4 variables x 1,000 polls a minute apart, each a sine plus noise that
# jumps from poll to poll (the values of the request benchmark's noisy task). Ours: the host
# (a Release build, as bench/load.sh starts it) answers size-code-5 charts (1000 x 800) of all
# 1,000 polls over one kept-alive connection; its CPU per request is the CPU time of the host's
# processes over the run divided by the charts answered. gnuplot draws the data as a 1000 x 800
# JPEG, rrdtool graph as a 1000 x 800 PNG (it writes no JPEG); their CPU per picture is the CPU
# time of their processes over PICTURES pictures, divided by PICTURES. ROUNDS rounds of the
# three, one after another; prints each round with its ratios, and the medians.
#   bench/compare.sh [SECONDS] [PICTURES] [ROUNDS]
# NETGLASS_BENCH_CPU=N pins the host and the tools to CPU N (wrk runs beside them, unpinned).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
pictures=${2:-20}
rounds=${3:-3}
[[ $seconds =~ ^[0-9]+$ && $pictures =~ ^[0-9]+$ && $rounds =~ ^[0-9]+$ ]] &&
  (( seconds >= 1 && pictures >= 1 && rounds >= 1 )) ||
  { echo "usage: bench/compare.sh [SECONDS] [PICTURES] [ROUNDS]" >&2; exit 2; }

source scripts/common.sh
# gnuplot and rrdtool are only points of comparison: the project itself needs neither.
netglass_install_packages gnuplot-nox rrdtool
pin=()
[ -n "${NETGLASS_BENCH_CPU:-}" ] && pin=(taskset -c "$NETGLASS_BENCH_CPU")

source bench/bench-host.sh
netglass_bench_host 1 1
[ ${#pin[@]} -gt 0 ] && taskset -a -c -p "$NETGLASS_BENCH_CPU" "$host" >/dev/null
build=${NETGLASS_BENCH_BUILD:-build-bench}
work="$PWD/$build/compare"
rm -rf "$work"
mkdir -p "$work"

# The noisy task: one line a poll, "CIM-TIME EPOCH V1 V2 V3 V4". The values are those of
# NoisyValues in bench/RequestBench.cpp (the same sine, the same splitmix64 noise).
python3 - "$work/noisy.txt" <<'PY'
import math, sys
from datetime import datetime, timedelta, timezone

def noise(n):
    m = (1 << 64) - 1
    z = (n + 0x9E3779B97F4A7C15) & m
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & m
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & m
    z ^= z >> 31
    return (z >> 11) * 2.0 ** -53

start = datetime(2026, 1, 1, tzinfo=timezone.utc)
with open(sys.argv[1], "w") as out:
    for p in range(1000):
        t = start + timedelta(minutes=p)
        values = [math.floor(1000 + 250 * k + 400 * math.sin(p * 0.025 + 1.3 * k)
                             + 320 * (noise(4 * p + k) - 0.5) + 0.5) for k in range(4)]
        out.write("%s.000000+000 %d %s\n" % (t.strftime("%Y%m%d%H%M%S"), int(t.timestamp()),
                                             " ".join(str(v) for v in values)))
PY

store="$build/tools/harbormon-store/harbormon-store"
"$store" add-task noisy ifInOctets.2 ifOutOctets.2 ifInUcastPkts.2 ifOutUcastPkts.2
while read -r cim _ a b c d; do
  "$store" add-record noisy "$cim" "$a,$b,$c,$d"
done <"$work/noisy.txt"

cat >"$work/noisy.gp" <<GP
set terminal jpeg size 1000,800
set output '$work/gnuplot.jpg'
set xdata time
set timefmt '%s'
set format x '%H:%M'
set key below
plot '$work/noisy.txt' using 2:3 with lines title 'ifInOctets.2', \
     '' using 2:4 with lines title 'ifOutOctets.2', \
     '' using 2:5 with lines title 'ifInUcastPkts.2', \
     '' using 2:6 with lines title 'ifOutUcastPkts.2'
GP

first=$(head -1 "$work/noisy.txt" | cut -d' ' -f2)
last=$(tail -1 "$work/noisy.txt" | cut -d' ' -f2)
rrd="$work/noisy.rrd"
rrdtool create "$rrd" --start $((first - 60)) --step 60 \
  DS:in:GAUGE:120:U:U DS:out:GAUGE:120:U:U DS:inp:GAUGE:120:U:U DS:outp:GAUGE:120:U:U RRA:AVERAGE:0.5:1:1000
rrdtool update "$rrd" $(awk '{ print $2 ":" $3 ":" $4 ":" $5 ":" $6 }' "$work/noisy.txt")
rrd_graph=(graph "$work/rrdtool.png" --imgformat PNG --full-size-mode --width 1000 --height 800
           --start "$first" --end "$last"
           "DEF:in=$rrd:in:AVERAGE" "DEF:out=$rrd:out:AVERAGE" "DEF:inp=$rrd:inp:AVERAGE"
           "DEF:outp=$rrd:outp:AVERAGE"
           "LINE1:in#FF0000:ifInOctets.2" "LINE1:out#00FF00:ifOutOctets.2"
           "LINE1:inp#0000FF:ifInUcastPkts.2" "LINE1:outp#FFFF00:ifOutUcastPkts.2")

url="http://127.0.0.1:$port/Graphlet.dll?Chart&string=noisy&inte=5&inte2=1000&inte3=1000"
curl -s -o "$work/ours.jpg" "$url"

# CPU seconds used so far by the host and its worker processes.
host_cpu() {
  local ticks=0 pid t
  for pid in $host $(pgrep -P "$host" || true); do
    # utime and stime, fields 14 and 15, after the command name in parentheses.
    t=$(sed -E 's/^.*\) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }')
    ticks=$((ticks + t))
  done
  echo "$ticks $(getconf CLK_TCK)" | awk '{ printf "%.3f", $1 / $2 }'
}

# Milliseconds of CPU per picture of COMMAND..., run PICTURES times: user and system time of
# the children (bash's `time` reports them) over the count.
cpu_per_picture() {
  local TIMEFORMAT='%U %S' t
  t=$( { time for _ in $(seq "$pictures"); do "${pin[@]}" "$@" >/dev/null 2>&1; done; } 2>&1 )
  echo "$t" | awk -v n="$pictures" '{ printf "%.2f", ($1 + $2) * 1000 / n }'
}

ours_ms=() gnuplot_ms=() rrdtool_ms=() gnuplot_ratio=() rrdtool_ratio=()
for round in $(seq "$rounds"); do
  curl -s -o /dev/null "$url"
  before=$(host_cpu)
  answers=$(wrk -t 1 -c 1 -d "${seconds}s" -s bench/chart_load.lua "$url" | grep 'answers:')
  after=$(host_cpu)
  charts=$(echo "$answers" | awk '{ print $2 }')
  if ! echo "$answers" | grep -q ' 0 busy pictures, 0 other' || [ "$charts" -lt 1 ]; then
    echo "the host did not answer with charts only: $answers" >&2
    exit 1
  fi
  ours=$(awk -v a="$before" -v b="$after" -v n="$charts" 'BEGIN { printf "%.2f", (b - a) * 1000 / n }')
  gp=$(cpu_per_picture gnuplot "$work/noisy.gp")
  rt=$(cpu_per_picture rrdtool "${rrd_graph[@]}")
  gr=$(awk -v o="$ours" -v g="$gp" 'BEGIN { printf "%.1f", g / o }')
  rr=$(awk -v o="$ours" -v r="$rt" 'BEGIN { printf "%.1f", r / o }')
  echo "round $round: ours $ours ms per chart ($charts charts), gnuplot $gp ms, rrdtool $rt ms per picture;" \
    "gnuplot/ours $gr, rrdtool/ours $rr"
  ours_ms+=("$ours") gnuplot_ms+=("$gp") rrdtool_ms+=("$rt") gnuplot_ratio+=("$gr") rrdtool_ratio+=("$rr")
done

# A round's three figures are taken close together, so its ratios hold up better against a
# shared machine's drift than ratios of figures from different rounds.
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "median CPU: ours $(median "${ours_ms[@]}") ms per chart, gnuplot $(median "${gnuplot_ms[@]}") ms," \
  "rrdtool $(median "${rrdtool_ms[@]}") ms per picture"
echo "median of the rounds' ratios: gnuplot/ours $(median "${gnuplot_ratio[@]}"), rrdtool/ours $(median "${rrdtool_ratio[@]}")"
echo "pictures: $work/ours.jpg $work/gnuplot.jpg $work/rrdtool.png"

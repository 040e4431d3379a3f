# Shared by the bench scripts: a Release build of the web host and Graphlet over a fresh demo
# store, started on loopback. Sourced, not run. NETGLASS_BENCH_BUILD names a build folder to
# use as it is (to measure another build, e.g. of main); unset, build-bench is built.
#   netglass_bench_host PROCESSES THREADS [webhost options...]   sets $host and $port
# With NETGLASS_HEAVY_TASK set, the store also holds the task "heavy" (netglass_heavy_task).

# netglass_heavy_task BUILD: adds to $HARBORMON_DB the task "heavy" of 8 variables and 65,535
# polls a minute apart: the most a chart request fetches (inte2=-1), of the most variables.
netglass_heavy_task() {
  local tool=$1/tools/harbormon-store/harbormon-store
  "$tool" add-task heavy v1 v2 v3 v4 v5 v6 v7 v8
  # 500 polls a call: each poll is two arguments, the time and its values.
  python3 -c '
import datetime
start = datetime.datetime(2024, 1, 1)
for i in range(65535):
    time = (start + datetime.timedelta(minutes=i)).strftime("%Y%m%d%H%M%S") + ".000000+000"
    print(time, ",".join(str(i * (k + 3) % 100000) for k in range(8)))
' | xargs -n 1000 "$tool" add-record heavy
}

netglass_bench_host() {
  local processes=$1 threads=$2; shift 2
  source scripts/common.sh
  local build=${NETGLASS_BENCH_BUILD:-}
  if [ -z "$build" ]; then
    netglass_install_packages
    build=build-bench
    netglass_build_preset bench
  fi
  export HARBORMON_DB="$PWD/$build/load/harbormon.sqlite3"
  mkdir -p "$(dirname "$HARBORMON_DB")"
  rm -f "$HARBORMON_DB" "$HARBORMON_DB-wal" "$HARBORMON_DB-shm"
  "$build/tools/harbormon-store/harbormon-store" demo
  [ -n "${NETGLASS_HEAVY_TASK:-}" ] && netglass_heavy_task "$build"

  port=${NETGLASS_LOAD_PORT:-18080}
  "$build/tools/webhost/webhost" --listen 127.0.0.1 --port "$port" --threads "$threads" \
    --processes "$processes" "$@" "$build/web/libgraphlet.so" 2>"$build/load/webhost.log" &
  host=$!
  trap 'kill $host 2>/dev/null; wait $host 2>/dev/null || true' EXIT
  netglass_wait_for_http "http://127.0.0.1:$port/"
}

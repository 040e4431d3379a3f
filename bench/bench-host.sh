# Shared by the bench scripts: a Release build of the web host and Graphlet over a fresh demo
# store, started on loopback. Sourced, not run. NETGLASS_BENCH_BUILD names a build folder to
# use as it is (to measure another build, e.g. of main); unset, build-bench is built.
#   netglass_bench_host PROCESSES THREADS [webhost options...]   sets $host and $port

netglass_bench_host() {
  local processes=$1 threads=$2; shift 2
  source scripts/common.sh
  local build=${NETGLASS_BENCH_BUILD:-}
  if [ -z "$build" ]; then
    netglass_install_packages
    build=build-bench
    netglass_build "$build" -DCMAKE_BUILD_TYPE=Release -DNETGLASS_TESTS=OFF -DNETGLASS_BENCH=ON
  fi
  export HARBORMON_DB="$PWD/$build/load/harbormon.sqlite3"
  mkdir -p "$(dirname "$HARBORMON_DB")"
  rm -f "$HARBORMON_DB" "$HARBORMON_DB-wal" "$HARBORMON_DB-shm"
  "$build/tools/harbormon-store/harbormon-store" demo

  port=${NETGLASS_LOAD_PORT:-18080}
  "$build/tools/webhost/webhost" --listen 127.0.0.1 --port "$port" --threads "$threads" \
    --processes "$processes" "$@" "$build/web/libgraphlet.so" 2>"$build/load/webhost.log" &
  host=$!
  trap 'kill $host 2>/dev/null; wait $host 2>/dev/null || true' EXIT
  netglass_wait_for_http "http://127.0.0.1:$port/"
}

# Shared by run-tests.sh, run-demo.sh and the scripts that serve a demo store: installs what the
# project needs, builds it and waits for a started server.
# Sourced, not run.

# Every Debian package that building, testing or running the project needs.
NETGLASS_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsqlite3-dev sqlite3 libmicrohttpd-dev
  libjpeg62-turbo-dev libpng-dev libpixman-1-dev libfreetype-dev libfontconfig-dev
  libgtk-3-dev xvfb xauth
  fonts-liberation2 fonts-ipafont-gothic
  curl wrk python3 nginx
  clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14
)

# netglass_install_packages [PACKAGE...]: installs what is missing of NETGLASS_PACKAGES and of
# the packages named (those that only one script needs).
netglass_install_packages() {
  local missing=()
  for p in "${NETGLASS_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# netglass_build_preset PRESET [cmake --build options...]: configures and builds one of
# CMakePresets.json's builds (with --target NAME, only that target and what it needs).
netglass_build_preset() {
  local preset=$1; shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --parallel "${NETGLASS_JOBS:-$(nproc)}" "$@"
}

# netglass_wait_for_http URL: returns once something answers at URL, or after about ten
# seconds without an answer (the caller's requests then report the failure).
netglass_wait_for_http() {
  for _ in $(seq 100); do
    curl -s -o /dev/null "$1" && return 0
    sleep 0.1
  done
}

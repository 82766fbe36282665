#!/usr/bin/env bash
# One command for a fresh machine: installs what is missing, builds, then
#   ./setup.sh          starts the disk
#   ./setup.sh test     runs every test: a -Werror build, the sanitizer build and the fuzzers
#   ./setup.sh build    only builds (into build/)
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)
what=${1:-run}

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
  libadplug-dev libbinio-dev hershey-fonts-data libpng-dev libncurses-dev librsvg2-bin
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libx11-dev libxfixes-dev
  xvfb xauth x11-utils xdotool tmux imagemagick python3-pil time procps appstream
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# At most 8 parallel jobs: the machine is usually shared.
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

build() { # dir, cmake options...
  local dir=$1; shift
  cmake -S "$here" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

install_missing
case "$what" in
  build)
    build build
    ;;
  run)
    build build
    exec "$here/build/disk/start.sh"
    ;;
  test)
    build build -DVPC_WERROR=ON
    (cd build && ctest -j "$jobs" --output-on-failure -LE fuzz)
    build build-asan -DVPC_WERROR=ON -DVPC_SANITIZE=ON -DVPC_BENCH=OFF
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 \
      LSAN_OPTIONS="suppressions=$here/cmake/lsan.supp:print_suppressions=0" \
      ctest -j "$jobs" --output-on-failure -LE fuzz)
    CC=clang CXX=clang++ build build-fuzz -DVPC_FUZZ=ON -DVPC_BENCH=OFF
    (cd build-fuzz && ctest -j "$jobs" --output-on-failure -L fuzz)
    ;;
  *)
    echo "usage: ./setup.sh [run|test|build]" >&2; exit 2
    ;;
esac

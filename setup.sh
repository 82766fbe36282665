#!/usr/bin/env bash
# One command for a fresh machine: installs what is missing, builds, then
#   ./setup.sh          starts the disk (installs and builds only what playing needs)
#   ./setup.sh test     runs every test: a -Werror build, the sanitizer build and the fuzzers
#   ./setup.sh build    only builds what playing needs (into build/)
#   ./setup.sh package  builds the Debian packages from debian/ (into build/debian-packages/)
#   ./setup.sh web      builds the disk for the browser (into build/web/site/)
#   ./setup.sh serve    builds it and serves it on 127.0.0.1
#   ./setup.sh bench    installs what only the benchmarks' anchors need (not run by CI)
# VPC_BUILD_DIR names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)
what=${1:-run}
build_dir=${VPC_BUILD_DIR:-$here/build}

# What building and playing needs: a compiler, CMake, SDL2, the FM emulation, libpng,
# terminfo (murvan), the fonts, the icon renderer.
play_packages=(
  g++ make cmake pkg-config
  libsdl2-dev libadplug-dev libbinio-dev libpng-dev libncurses-dev
  hershey-fonts-data librsvg2-bin
)
# What the tests, benchmarks, sanitizer and fuzz builds and the package checks need on top.
test_packages=(
  git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  libx11-dev libxfixes-dev libsdl2-image-dev
  xvfb xauth x11-utils xdotool openbox tmux imagemagick python3-pil time procps appstream
  dpkg-dev debhelper devscripts fakeroot file lintian
)
# Only the benchmarks: the play anchor (tools/perf/idle_cpu.sh anchor-mode13),
# an emulator running a small mode-13h loop, and the assembler for that loop;
# a sound server for measuring still pages with a real one (IDLE_AUDIO=pulse).
bench_packages=(dosbox nasm pulseaudio)
# Building the Debian packages: dpkg-buildpackage with debhelper, from what git tracks.
package_packages=(dpkg-dev debhelper fakeroot file git)

install_missing() { # packages...
  local missing=()
  for p in "$@"; do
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

# The play build: the programs and the disk, no tests.
play_build() {
  build "$build_dir" -DVPC_TESTS=OFF -DVPC_WERROR=OFF -DVPC_SANITIZE=OFF -DVPC_FUZZ=OFF \
    -DCMAKE_BUILD_TYPE=Release
}

# --- The disk in the browser (web/): Debian's emscripten and, for its tests,
# Chromium (DevTools protocol) and Firefox (WebDriver BiDi), both headless.
web_packages=(emscripten nodejs dpkg-dev chromium firefox-esr python3-websocket python3-pil)
prepare_web() {
  install_missing "${web_packages[@]}"
  # The web build compiles libadplug's OPL emulator from Debian's source package,
  # fetched from the archive the machine's own deb entries name.
  if ! apt-cache showsrc adplug 2>/dev/null | grep -q '^Package:'; then
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" "$here/web/deb-src.sh" /
    "${sudo[@]}" apt-get update -qq
  fi
  # Into the build folder, where the site target looks for them (cmake/web_build.cmake).
  if ! ls -d "$build_dir"/adplug/adplug-*/src >/dev/null 2>&1; then
    mkdir -p "$build_dir/adplug"
    (cd "$build_dir/adplug" && apt-get source -qq adplug >/dev/null)
  fi
}
# The site is a target of the native build, built in its web/ folder. A build
# folder that is already configured keeps its options (tests and all).
build_web() {
  install_missing "${play_packages[@]}"
  prepare_web
  [ -f "$build_dir/CMakeCache.txt" ] || play_build
  VPC_WEB_JOBS=$jobs cmake --build "$build_dir" -j "$jobs" --target site
}

case "$what" in
  web)
    build_web
    echo "The site: $build_dir/web/site/ (./setup.sh serve serves it)"
    ;;
  serve)
    build_web
    exec /usr/bin/python3 web/serve.py "$build_dir/web/site" "${PORT:-8000}"
    ;;
  build)
    install_missing "${play_packages[@]}"
    play_build
    ;;
  run)
    install_missing "${play_packages[@]}"
    play_build
    exec "$build_dir/disk/start.sh"
    ;;
  package)
    install_missing "${play_packages[@]}" "${package_packages[@]}"
    packaging/build-debs.sh "$here" "$build_dir/debian-packages" "$jobs"
    ;;
  bench)
    install_missing "${bench_packages[@]}"
    ;;
  test)
    install_missing "${play_packages[@]}" "${test_packages[@]}"
    prepare_web  # the native tests include the site's build and its browser tests
    build "$build_dir" -DVPC_TESTS=ON -DVPC_WERROR=ON -DVPC_SANITIZE=OFF -DVPC_FUZZ=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo
    (cd "$build_dir" && ctest -j "$jobs" --output-on-failure -LE fuzz)
    build "$build_dir-asan" -DVPC_WERROR=ON -DVPC_SANITIZE=ON -DVPC_BENCH=OFF
    (cd "$build_dir-asan" && ASAN_OPTIONS=detect_leaks=1 \
      LSAN_OPTIONS="suppressions=$here/cmake/lsan.supp:print_suppressions=0" \
      ctest -j "$jobs" --output-on-failure -LE fuzz)
    CC=clang CXX=clang++ build "$build_dir-fuzz" -DVPC_FUZZ=ON -DVPC_BENCH=OFF
    (cd "$build_dir-fuzz" && ctest -j "$jobs" --output-on-failure -L fuzz)
    ;;
  *)
    echo "usage: ./setup.sh [run|test|build|package|web|serve|bench]" >&2; exit 2
    ;;
esac

#!/bin/sh
# Builds the site into WEB_BUILD/site with Debian's emscripten, from the
# native build's disk: build.sh NATIVE_BUILD WEB_BUILD
# The OPL emulator comes from Debian's adplug source package (fetched here
# with apt-get source when it is not there yet; ./setup.sh web adds the
# deb-src entry it needs).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
native=$(cd "$1" && pwd)
mkdir -p "$2"
web=$(cd "$2" && pwd)
find_src() { ls -d "$web"/adplug/adplug-*/src 2>/dev/null | head -n 1; }
src=$(find_src)
if [ -z "$src" ]; then
  mkdir -p "$web/adplug"
  if ! (cd "$web/adplug" && apt-get source -qq adplug >/dev/null 2>&1); then
    echo "build.sh: cannot fetch Debian's adplug sources (apt-get source adplug); run ./setup.sh web" >&2
    exit 1
  fi
  src=$(find_src)
fi
# Debian's emscripten finds its JS optimiser's parser (acorn) only here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$here" -B "$web" -DVPC_NATIVE_BUILD="$native" -DVPC_ADPLUG_SRC="$src" >/dev/null
cmake --build "$web" -j "${VPC_WEB_JOBS:-4}"

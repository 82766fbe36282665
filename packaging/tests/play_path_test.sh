#!/usr/bin/env bash
# The play path of setup.sh as a machine without the test packages sees it:
# which packages it asks apt for, and what its build configures and builds.
# apt, dpkg and sudo are stand-ins that only record; the configure step is
# real, with GTest and Google Benchmark made unfindable.
#   play_path_test.sh SOURCE
set -euo pipefail
src=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
real_cmake=$(command -v cmake)

mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' > "$work/bin/dpkg-query"
printf '#!/bin/sh\necho "$*" >> "%s/apt.log"\n' "$work" > "$work/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' > "$work/bin/sudo"
cat > "$work/bin/cmake" <<STUB
#!/bin/sh
if [ "\$1" = --build ]; then echo "\$*" >> "$work/build.log"; exit 0; fi
exec "$real_cmake" "\$@" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
STUB
chmod +x "$work"/bin/*
PATH="$work/bin:$PATH" VPC_BUILD_DIR="$work/build" bash "$src/setup.sh" build > "$work/setup.log" 2>&1 \
  || { cat "$work/setup.log"; fail "setup.sh build"; }

# Only the play packages were asked for, none of the test tools.
asked=$(grep '^install ' "$work/apt.log" | tr ' ' '\n' | grep -v '^-' | grep -v '^install$' | sort -u)
play=$(sed -n '/^play_packages=(/,/^)/p' "$src/setup.sh" | sed '1d;$d' | tr ' ' '\n' | grep . | sort -u)
[ -n "$asked" ] || fail "setup.sh asked apt for nothing"
extra=$(comm -23 <(echo "$asked") <(echo "$play"))
[ -z "$extra" ] || fail "the play path asks for packages outside the play set: $extra"
for p in googletest libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev libx11-dev \
         libsdl2-mixer-dev libsdl2-image-dev xvfb xauth xdotool tmux imagemagick lintian; do
  grep -qx "$p" <<< "$asked" && fail "the play path asks for the test package $p"
done

# The configure step found no test library, and the build has no test target.
cache=$work/build/CMakeCache.txt
grep -q '^VPC_TESTS:BOOL=OFF' "$cache" || fail "setup.sh did not switch the tests off"
# Cache keys, not values: SDL2's own flags name X11 libraries.
looked=$(grep -E '^[A-Za-z0-9_]*(GTest|GTEST|GMock|GMOCK|benchmark_DIR|X11|SDL2_IMAGE)[A-Za-z0-9_]*:' "$cache" | grep -v '^CMAKE_DISABLE_FIND_PACKAGE_' || true)
[ -z "$looked" ] || fail "the play configure looked for a test library: $looked"
"$real_cmake" --build "$work/build" --target help | sed -n 's/^\.\.\. //p' | sed 's/ .*//' > "$work/targets"
grep -q '^kelvo$' "$work/targets" && grep -q '^azmel$' "$work/targets" || fail "no program targets"
grep -E '_tests?$|_bench$|_fuzz(er)?$|testkit|probe|gtest' "$work/targets" && fail "the play build has test targets"
units=$(grep -o '"file": *"[^"]*"' "$work/build/compile_commands.json" | sed 's/.*"\([^"]*\)"$/\1/')
grep -E '/(tests|bench|fuzz|testkit)/' <<< "$units" && fail "the play build compiles test sources"
grep -q -- '--build' "$work/build.log" || fail "setup.sh did not build"
echo "play path: $(wc -w <<< "$asked") packages asked, $(wc -l <<< "$units") compile units, no test targets: ok"

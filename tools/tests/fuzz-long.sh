#!/usr/bin/env bash
# Long fuzzing runs: every fuzz target for SECONDS, over a scratch copy of its
# committed seeds (./setup.sh test gives each only a few seconds).
#   tools/tests/fuzz-long.sh SECONDS [FUZZ-BUILD-DIR]     (default: build-fuzz)
# The fuzz build is made with clang when the folder has none. Results, inputs
# found and crashing inputs go to FUZZ-BUILD-DIR/fuzz-long/<target>/. Exit
# status 0 only when no target failed.
set -euo pipefail
usage() { echo "usage: tools/tests/fuzz-long.sh SECONDS [FUZZ-BUILD-DIR]" >&2; exit 2; }
[ $# -ge 1 ] && [[ $1 =~ ^[0-9]+$ ]] && [ "$1" -gt 0 ] || usage
seconds=$1
# A folder named on the command line is where the caller is, not in the source tree.
build=${2:+$(realpath -m "$2")}
cd "$(dirname "$0")/../.."
build=${build:-$PWD/build-fuzz}

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DVPC_FUZZ=ON -DVPC_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs" >/dev/null

# The targets and their seed folders, from ctest's listing of the tests labelled
# fuzz (their environment names both): lines "name seeds program".
targets=$( (cd "$build" && ctest -N -L '^fuzz$' --show-only=json-v1) | /usr/bin/python3 -c '
import json, sys
for t in json.load(sys.stdin)["tests"]:
    env = dict(e.split("=", 1) for p in t.get("properties", []) if p["name"] == "ENVIRONMENT"
               for e in p["value"])
    if "VPC_FUZZ_SEEDS" in env and "VPC_FUZZ_TARGET" in env:
        print(t["name"].removeprefix("fuzz."), env["VPC_FUZZ_SEEDS"], env["VPC_FUZZ_TARGET"])
' | sort)
[ -n "$targets" ] || { echo "no fuzz targets in $build (configure it with -DVPC_FUZZ=ON)" >&2; exit 1; }

out=$build/fuzz-long
rm -rf "$out"
mkdir -p "$out"
echo "$(wc -l <<<"$targets") targets, $seconds s each, $jobs at a time; results in $out"

run_one() { # name seeds program
  local dir=$out/$1
  mkdir -p "$dir/corpus" "$dir/crashes"
  cp -r "$2"/. "$dir/corpus/"
  local status=0
  "$3" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/crashes/" "$dir/corpus" >"$dir/log" 2>&1 || status=$?
  echo "$status" >"$dir/status"
}

while read -r name seeds program; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$name" "$seeds" "$program" &
done <<<"$targets"
wait

failed=0
while read -r name _ _; do
  dir=$out/$name
  status=$(cat "$dir/status" 2>/dev/null || echo "?")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
  inputs=$(find "$dir/corpus" -type f | wc -l)
  crashes=$(find "$dir/crashes" -type f | wc -l)
  if [ "$status" = 0 ] && [ "$crashes" -eq 0 ]; then
    printf '  ok      %-36s %10s runs, %5d inputs\n' "$name" "${runs:-?}" "$inputs"
  else
    failed=$((failed + 1))
    printf '  FAILED  %-36s status %s, %d crashing inputs: %s\n' "$name" "$status" "$crashes" "$dir/log"
  fi
done <<<"$targets"
echo "failed targets: $failed"
[ "$failed" -eq 0 ]

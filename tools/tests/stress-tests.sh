#!/usr/bin/env bash
# Runs the tests that act on real windows and terminals many times while every
# core is kept busy, and counts the failures: a test that passes only on a
# quiet machine shows up here.
#   tools/tests/stress-tests.sh [ROUNDS] [BUILD-DIR] [GROUP...]
# (defaults: 30 rounds, build, the groups window and terminal)
# Needs a built tree (./setup.sh build). Exit status 0 only with no failure.
set -uo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-30}
build=$(cd "${2:-build}" && pwd) || { echo "no build folder" >&2; exit 2; }

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

# The groups: the window tests under Xvfb, and the murvan and start-menu tests
# in tmux and on pseudo-terminals; the pages in the browsers (web: asked for by
# name only, a round takes minutes).
groups=(window terminal)
[ $# -gt 2 ] && groups=("${@:3}")
declare -A select=(
  [window]="-L window"
  [terminal]="-R ^(MurvanInTmux|MurvanOnPty|launcher)\\."
  [web]="-L web"
)
for g in "${groups[@]}"; do
  [[ -v "select[$g]" ]] || { echo "no group $g (window, terminal, web)" >&2; exit 2; }
done

hogs=()
stop_hogs() {
  local pid
  for pid in "${hogs[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${hogs[@]}"; do wait "$pid" 2>/dev/null; done
  hogs=()
}
trap stop_hogs EXIT
trap 'exit 130' INT TERM

cores=$(nproc 2>/dev/null || echo 2)
for ((i = 0; i < cores; i++)); do
  (while :; do :; done) &
  hogs+=($!)
done

log=$(mktemp -d)
declare -A failures=() skips=() runs=()
total=0
for g in "${groups[@]}"; do
  count=$(cd "$build" && ctest -N ${select[$g]} | sed -n 's/^Total Tests: //p')
  [ "${count:-0}" -gt 0 ] || { echo "no $g tests in $build" >&2; exit 2; }
  runs[$g]=0
done

for ((r = 1; r <= rounds; r++)); do
  for g in "${groups[@]}"; do
    rm -f "$build/Testing/Temporary/LastTestsFailed.log"
    (cd "$build" && ctest -j "$jobs" ${select[$g]} --output-on-failure) > "$log/$g.$r" 2>&1
    n=$(cd "$build" && ctest -N ${select[$g]} | sed -n 's/^Total Tests: //p')
    runs[$g]=$((runs[$g] + n))
    if [ -s "$build/Testing/Temporary/LastTestsFailed.log" ]; then
      while IFS=: read -r _ name; do
        failures[$name]=$((${failures[$name]:-0} + 1))
        total=$((total + 1))
        echo "round $r: FAILED $name (log: $log/$g.$r)"
      done < "$build/Testing/Temporary/LastTestsFailed.log"
    fi
    # A test that found the machine too busy to measure says so by skipping.
    for name in $(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*Skipped.*/\1/p' "$log/$g.$r"); do
      skips[$name]=$((${skips[$name]:-0} + 1))
    done
  done
  echo "round $r of $rounds done, $total failures so far"
done
stop_hogs

echo
echo "Under $cores CPU hogs, ctest -j $jobs, $rounds rounds:"
for g in "${groups[@]}"; do echo "  $g tests: ${runs[$g]} test runs"; done
for name in "${!failures[@]}"; do echo "  $name failed ${failures[$name]} times"; done
for name in "${!skips[@]}"; do echo "  $name skipped ${skips[$name]} times"; done
echo "failures: $total"
[ "$total" -eq 0 ] && rm -rf "$log"
[ "$total" -eq 0 ]

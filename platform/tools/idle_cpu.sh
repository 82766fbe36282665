#!/usr/bin/env bash
# Measures the CPU the demo uses while it waits for a key in a real window:
#   platform/tools/idle_cpu.sh [build/platform/vpcdemo] [seconds]
# Starts a private Xvfb server, lets the demo wait, ends it with SIGTERM and
# prints the CPU time /usr/bin/time saw against the wall time.
set -euo pipefail
demo=${1:-build/platform/vpcdemo}
secs=${2:-10}
tmp=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$tmp"' EXIT
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$tmp/display")"
/usr/bin/time -f "%U %S %e" -o "$tmp/time" "$demo" >/dev/null 2>&1 &
timer=$!
sleep 1  # start-up is not idling
start=$(date +%s.%N)
sleep "$secs"
pid=$(pgrep -P "$timer" || true)
[ -n "$pid" ] && kill -TERM "$pid"
wait "$timer" || true
read -r user sys wall <"$tmp/time"
awk -v u="$user" -v s="$sys" -v w="$wall" \
  'BEGIN { printf "cpu %.2f s (user %.2f, sys %.2f) over %.1f s wall: %.1f%% of one core\n", u + s, u, s, w, 100 * (u + s) / w }'

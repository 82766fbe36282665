#!/usr/bin/env bash
# Runs a command with a private sound server for measurements:
#   tools/perf/with_pulse.sh [--hear] COMMAND [ARGS...]
# Debian's pulseaudio (./setup.sh bench) with a null sink, in a scratch folder
# with its own socket (a user's own server is never touched). The command sees
# PULSE_SERVER, SDL_AUDIODRIVER=pulseaudio and SOUND_BENCH_DRIVER=pulseaudio,
# and the server's pid in SOUND_SERVER_PID (to measure its CPU). With --hear a
# recorder of the sink's output (parec, 16-bit mono 44100 Hz) writes into a
# FIFO named in SOUND_BENCH_HEAR (for platform_sound_latency_bench).
set -euo pipefail
command -v pulseaudio >/dev/null ||
  { echo "with_pulse.sh: needs pulseaudio (./setup.sh bench installs it)" >&2; exit 1; }
hear=
[ "${1:-}" = --hear ] && { hear=1; shift; }
tmp=$(mktemp -d)
server=
recorder=
cleanup() {
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp/runtime" "$tmp/home"
cat >"$tmp/default.pa" <<EOF
load-module module-null-sink sink_name=null
load-module module-native-protocol-unix auth-anonymous=1 socket=$tmp/native
set-default-sink null
EOF
HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/home" \
  pulseaudio -n -F "$tmp/default.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  >"$tmp/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do [ -S "$tmp/native" ] && break; sleep 0.1; done
[ -S "$tmp/native" ] || { echo "with_pulse.sh: the sound server did not start" >&2; cat "$tmp/server.log" >&2; exit 1; }
export PULSE_SERVER="unix:$tmp/native" SDL_AUDIODRIVER=pulseaudio SOUND_BENCH_DRIVER=pulseaudio
export SOUND_SERVER_PID=$server
if [ -n "$hear" ]; then
  mkfifo "$tmp/heard"
  XDG_RUNTIME_DIR="$tmp/runtime" parec -d null.monitor --raw --format=s16le --rate=44100 \
    --channels=1 --latency-msec=5 >"$tmp/heard" &
  recorder=$!
  export SOUND_BENCH_HEAR="$tmp/heard"
fi
"$@"

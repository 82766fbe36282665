#!/usr/bin/env bash
# CPU of the programs while they show a still page in a real window:
#   tools/perf/idle_cpu.sh [BUILD_DIR] [SECONDS] [ROUNDS] [CASES...]
# Starts a private Xvfb server (1280x1024x24), brings each page up with
# xdotool, lets it settle, then takes the CPU time (utime+stime, to the
# nanosecond from /proc/PID/task/*/schedstat) over SECONDS of wall time, for
# the program and for the X server, and the program's wakeups a second (times
# any of its threads was put on a CPU). The cases run interleaved, ROUNDS
# times; the medians are printed (share of one core). A still page's anchor
# is 0: nothing on the screen changes.
# A still page settles IDLE_SETTLE seconds (default 4.5: past the two quiet
# seconds after which the sound device closes, counted from the page's last
# sound); play is measured from 6 s after P, past the level's intro.
# IDLE_AUDIO=pulse plays through a private sound server (with_pulse.sh)
# instead of SDL's dummy driver, and also prints the server's share.
#   cases: demo kelvo-title kelvo-scores kelvo-help kelvo-options
#          azmel-sound (the sound question)
#          azmel-title azmel-menu azmel-facts (the fact sheet) azmel-board
#          azmel-menu-music (the menu with its song, SDL's disk audio driver)
#          azmel-menu-quiet (the same menu, no sound card chosen, same driver)
#          kelvo-play (in play from 6 s after P: the ship flies, nothing pressed)
#          anchor-mode13 (play's anchor: an emulator running a trivial 70 Hz
#            mode-13h loop, anchor/mode13.asm, in a 960x720 window; its sound
#            devices mixed into SDL's dummy audio driver, as ours are)
#          anchor-mode13-quiet (the same with the emulator's sound off)
#          anchor-mode13-row (the same with sound, but the loop changes only
#            the top row: what the emulator costs when it has little to send)
# The anchor needs dosbox and nasm (./setup.sh bench installs them).
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
# With the sound server, this script runs again under it.
if [ "${IDLE_AUDIO:-}" = pulse ] && [ -z "${SOUND_SERVER_PID:-}" ]; then
  exec "$tools/with_pulse.sh" "$0" "$@"
fi
build=$(cd "${1:-build}" && pwd)
secs=${2:-5}
rounds=${3:-3}
shift $(($# < 3 ? $# : 3))
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(demo kelvo-title kelvo-scores kelvo-help kelvo-options azmel-sound azmel-title azmel-menu azmel-facts azmel-board)
# IDLE_BASE=OTHER_BUILD also runs every case on another build (say, of main)
# in the same rounds, as CASE@base.
if [ -n "${IDLE_BASE:-}" ]; then
  base=$(cd "$IDLE_BASE" && pwd)
  both=()
  for c in "${cases[@]}"; do
    both+=("$c")
    [[ $c == anchor-* ]] || both+=("$c@base")
  done
  cases=("${both[@]}")
fi
tmp=$(mktemp -d)
xvfb=
prog=
cleanup() {
  [ -n "$prog" ] && kill -KILL "$prog" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# The anchor: the loop assembled into the private folder, and one emulator
# configuration per sound choice. Its window: 320x200 tripled, the rows
# stretched 6:5 for the screen's aspect, drawn by software like ours: 960x720.
if [[ " ${cases[*]} " == *" anchor-"* ]]; then
  for tool in dosbox nasm; do
    command -v "$tool" >/dev/null ||
      { echo "idle_cpu.sh: the anchor needs $tool (./setup.sh bench installs it)" >&2; exit 1; }
  done
  mkdir -p "$tmp/emu/c" "$tmp/emu/home"
  nasm -f bin -o "$tmp/emu/c/MODE13.COM" "$tools/anchor/mode13.asm"
  nasm -f bin -DROWS=1 -o "$tmp/emu/c/ROW13.COM" "$tools/anchor/mode13.asm"
  for run in MODE13:false MODE13:true ROW13:false; do
    cat >"$tmp/emu/${run/:/-}.conf" <<EOF
[sdl]
fullscreen=false
output=surface
autolock=false
[render]
frameskip=0
aspect=true
scaler=normal3x
[mixer]
nosound=${run#*:}
[autoexec]
mount c "$tmp/emu/c"
c:
${run%:*}.COM
exit
EOF
  done
fi
# The server takes a free display and writes its number into the pipe once it
# accepts connections (nothing if it fails), so two runs can share a machine.
# -noreset: a program starting while the server resets after the last one
# left would fail to connect.
mkfifo "$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
number=$(head -n1 "$tmp/display")
[ -n "$number" ] || { echo "idle_cpu.sh: Xvfb did not start:" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"
# The sound server's driver where with_pulse.sh runs this, else SDL's dummy one.
[ -n "${SOUND_SERVER_PID:-}" ] || export SDL_AUDIODRIVER=dummy
settle=${IDLE_SETTLE:-4.5}
pulse=${SOUND_SERVER_PID:-}
# The games' settings and scores go to the private folder.
export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_STATE_HOME="$tmp/state"

# CPU nanoseconds of all threads of process $1.
# %.0f, not %d: mawk clamps %d at 2^31 (2.1 s of CPU).
ticks() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f", n }'; }
# Per thread of process $1: its id, CPU nanoseconds and the times it was put
# on a CPU (its wakeups).
snap() { for t in /proc/"$1"/task/*; do echo "${t##*/} $(cat "$t/schedstat" 2>/dev/null)"; done; }
# The program's CPU nanoseconds and wakeups between snapshots $1 and $2, over
# the threads in both: a thread that ends takes its counts with it (the audio
# thread, when the device closes), so a sample in which one came or went says so.
delta() {
  awk 'NR == FNR { cpu[$1] = $2; run[$1] = $4; next }
       $1 in cpu { c += $2 - cpu[$1]; r += $4 - run[$1]; delete cpu[$1]; next }
       { changed = 1 }
       END { for (t in cpu) changed = 1; printf "%.0f %.0f %d\n", c, r, changed }' "$1" "$2"
}

# The program's window, once mapped (up to 10 s).
window_of() {
  local w=
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1 || true)
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}
key() { xdotool windowfocus --sync "$1" 2>/dev/null || true; xdotool key --window "$1" "$2"; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# Starts case $1 and brings its page up; sets prog.
start_case() {
  local b=$build w
  if [[ $1 == *@base ]]; then b=$base; fi
  local disk="$b/disk"
  case ${1%@base} in
    demo)
      "$b/platform/vpcdemo" </dev/null >/dev/null 2>"$tmp/prog.log" &
      prog=$!
      ;;
    kelvo-*)
      (cd "$disk" && exec ./kelvo) </dev/null >/dev/null 2>"$tmp/prog.log" &
      prog=$!
      w=$(window_of "$prog")
      sleep 1
      case ${1%@base} in
        kelvo-scores) key "$w" s ;;
        kelvo-help) key "$w" r ;;
        kelvo-options) key "$w" o ;;
        kelvo-play)
          key "$w" p
          sleep 4.5 # with the 1.5 s below: the level's intro is over
          ;;
      esac
      ;;
    azmel-*)
      local driver=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null)
      [ -n "$pulse" ] && driver=()
      (cd "$disk" && exec env "${driver[@]}" ./azmel) </dev/null >/dev/null 2>"$tmp/prog.log" &
      prog=$!
      w=$(window_of "$prog")
      sleep 1.5
      case ${1%@base} in
        azmel-sound) ;;
        azmel-title) key "$w" n ;;
        azmel-menu | azmel-menu-quiet)
          key "$w" n
          sleep 1
          click "$w" 320 240
          ;;
        azmel-menu-music)
          key "$w" y
          sleep 1
          click "$w" 320 240
          ;;
        azmel-facts)
          key "$w" n
          sleep 1
          click "$w" 320 240
          sleep 1
          key "$w" f
          ;;
        azmel-board)
          key "$w" n
          sleep 1
          click "$w" 320 240
          sleep 1
          click "$w" 150 460
          sleep 1
          key "$w" 2
          ;;
      esac
      ;;
    anchor-mode13 | anchor-mode13-quiet | anchor-mode13-row)
      local conf=MODE13-false
      [ "$1" = anchor-mode13-quiet ] && conf=MODE13-true
      [ "$1" = anchor-mode13-row ] && conf=ROW13-false
      # HOME: the emulator's own settings folder stays in the private one.
      HOME="$tmp/emu/home" dosbox -conf "$tmp/emu/$conf.conf" </dev/null >/dev/null 2>"$tmp/prog.log" &
      prog=$!
      w=$(window_of "$prog")
      ;;
    *)
      echo "unknown case $1" >&2
      exit 2
      ;;
  esac
}

declare -A prog_share x_share wakes pulse_share
for round in $(seq "$rounds"); do
  for c in "${cases[@]}"; do
    start_case "$c"
    # Start-up and the page's drawing are not idling.
    case $c in kelvo-play* | anchor-*) sleep 1.5 ;; *) sleep "$settle" ;; esac
    # IDLE_SHOTS=DIR keeps a picture of each page measured.
    [ -n "${IDLE_SHOTS:-}" ] && import -window root "$IDLE_SHOTS/$c-$round.png" 2>/dev/null
    snap "$prog" >"$tmp/snap0"
    x0=$(ticks "$xvfb") a0=0 t0=$(date +%s.%N)
    [ -n "$pulse" ] && a0=$(ticks "$pulse")
    sleep "$secs"
    snap "$prog" >"$tmp/snap1"
    x1=$(ticks "$xvfb") a1=0 t1=$(date +%s.%N)
    [ -n "$pulse" ] && a1=$(ticks "$pulse")
    # Without its own X server the rest would be measured on whatever server
    # took the display's number next.
    if ! kill -0 "$xvfb" 2>/dev/null; then
      echo "idle_cpu.sh: the X server ended (round $round, $c):" >&2
      tail -n 5 "$tmp/xvfb.log" >&2
      exit 1
    fi
    # A program that ended (or never came up) measured nothing: no sample.
    alive=1
    { [ -s "$tmp/snap0" ] && kill -0 "$prog" 2>/dev/null; } || alive=0
    read -r pd rd changed < <(delta "$tmp/snap0" "$tmp/snap1")
    [ "$changed" = 1 ] && echo "round $round: $c started or ended a thread while measured" >&2
    kill -TERM "$prog" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$prog" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$prog" 2>/dev/null || true
    wait "$prog" 2>/dev/null || true
    prog=
    if [ "$alive" = 0 ]; then
      echo "round $round: $c was not running, no sample" >&2
      tail -n 5 "$tmp/prog.log" >&2
      continue
    fi
    prog_share[$c]+="$(awk -v d="$pd" -v s="$t0" -v e="$t1" \
      'BEGIN { printf "%.3f", 100 * d / 1e9 / (e - s) }') "
    x_share[$c]+="$(awk -v a="$x0" -v b="$x1" -v s="$t0" -v e="$t1" \
      'BEGIN { printf "%.3f", 100 * (b - a) / 1e9 / (e - s) }') "
    wakes[$c]+="$(awk -v d="$rd" -v s="$t0" -v e="$t1" 'BEGIN { printf "%.1f", d / (e - s) }') "
    pulse_share[$c]+="$(awk -v a="$a0" -v b="$a1" -v s="$t0" -v e="$t1" \
      'BEGIN { printf "%.3f", 100 * (b - a) / 1e9 / (e - s) }') "
  done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-20s %10s %10s %8s %8s   %s\n' case program% xserver% wakes/s sound% \
  "rounds (program / X server / wakes / sound server)"
for c in "${cases[@]}"; do
  printf '%-20s %10s %10s %8s %8s   %s/ %s/ %s/ %s\n' "$c" "$(echo "${prog_share[$c]}" | median)" \
    "$(echo "${x_share[$c]}" | median)" "$(echo "${wakes[$c]}" | median)" \
    "$(echo "${pulse_share[$c]}" | median)" "${prog_share[$c]}" "${x_share[$c]}" \
    "${wakes[$c]}" "${pulse_share[$c]}"
done

#!/usr/bin/env bash
# The disk's start menu under tmux, with the games headless:
#   start_menu_test.sh DISK-FOLDER        the built disk
#   start_menu_test.sh --install BUILD    installs BUILD into a temporary prefix first
#   start_menu_test.sh --no-display DISK  without a display the games say so
# Each choice must start the right program and come back to the menu.
set -euo pipefail
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

work=$(mktemp -d)
sock="startmenu-$$"
cleanup() { tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

if [ "$1" = --install ]; then
  cmake --install "$2" --prefix "$work/prefix" >/dev/null
  # bin/, or games/ in the Debian package's build.
  games=$(sed -n 's/^VPC_INSTALL_GAMESDIR:[A-Z]*=//p' "$2/CMakeCache.txt")
  start="$work/prefix/${games:-bin}/tandrell-disk"
  [ -L "$work/prefix/${games:-bin}/kelvo" ] || { echo "FAIL: no kelvo in ${games:-bin}/"; exit 1; }
  [ -f "$work/prefix/share/applications/tandrell-azmel.desktop" ] || { echo "FAIL: no desktop entry"; exit 1; }
  [ -f "$work/prefix/share/man/man6/kelvo.6.gz" ] || { echo "FAIL: no manual page"; exit 1; }
else
  start="${!#}/start.sh"
fi

# Every program the menu starts leaves the screenshot first.png of its first frame.
mkdir -p "$work/shots" "$work/home"
echo "at 0.2 shot first.png" > "$work/input.txt"

. "$(dirname "$0")/tmux_helpers.sh"
shot_width() { # waits for the screenshot of the program just started
  # A program may still be writing it, or a following one rewriting it: read a
  # copy, and only its header.
  local end=$((SECONDS + limit)) copy="$work/shot-copy.png"
  while ((SECONDS < end)); do
    rm -f "$copy"
    cp "$work/shots/first.png" "$copy" 2>/dev/null || true
    if [ "$(stat -c %s "$copy" 2>/dev/null || echo 0)" -ge 24 ]; then
      od -An -tu1 -j16 -N4 "$copy" | awk '{print $3 * 256 + $4}'
      return 0
    fi
    sleep 0.1
  done
  echo "FAIL: no program was started; the screen was:" >&2; screen >&2; return 1
}
choose() { # keys...
  rm -f "$work/shots/first.png"
  tmux -L "$sock" send-keys -t menu "$@"
}

cd "$work/home"
if [ "$1" = --no-display ]; then
  hint="Arrow keys or the first letter of a choice, then Enter"
  for size in 80x25 60x20; do
    # A server of its own for each size: one being shut down cannot take a new session.
    tmux -L "$sock" kill-server 2>/dev/null || true
    sock="startmenu-$$-$size"
    tmux -L "$sock" -f /dev/null new-session -d -s menu -x "${size%x*}" -y "${size#*x}" \
      "env -u DISPLAY -u WAYLAND_DISPLAY -u VPC_HEADLESS '$start'; echo MENU-EXIT=\$?; sleep 60"
    wait_menu
    choose Enter
    wait_for "No display"
    wait_pause
    # The message, however it is broken, leaves the hint whole.
    s=$(screen)
    grep -qF -- "$hint" <<<"$s" || { echo "FAIL: at $size the message covers the hint:"; echo "$s"; exit 1; }
    grep -qF "Press a key." <<<"$s" || { echo "FAIL: at $size the message is cut:"; echo "$s"; exit 1; }
    choose x
    wait_menu
    choose q Enter
    wait_for "MENU-EXIT=0"
  done
  echo "start menu: without a display the games say what is missing"
  exit 0
fi

# Without a terminal the menu names the games as the user would start them.
no_terminal() { # PATH, what the message must name
  local said
  said=$(PATH=$1 "$start" </dev/null 2>&1 >/dev/null) && { echo "FAIL: no error without a terminal"; exit 1; }
  [ "$said" = "The disk's menu needs a terminal; start $2 directly." ] ||
    { echo "FAIL: without a terminal it said: $said"; exit 1; }
}
if [ "$1" = --install ]; then
  no_terminal "$work/prefix/bin:$PATH" "kelvo or azmel"
  no_terminal "$PATH" "$work/prefix/bin/kelvo or $work/prefix/bin/azmel"
else
  built=$(cd "$(dirname "$start")" && pwd)
  no_terminal "$PATH" "$built/kelvo or $built/azmel"
fi

# Started from another folder, as a user would from a desktop's terminal.
tmux -L "$sock" -f /dev/null new-session -d -s menu -x 80 -y 25 \
  "env HOME='$work/home' KELVO_SCORE_FILE='$work/home/scores' VPC_HEADLESS=1 VPC_LIMIT=3 \
   VPC_INPUT='$work/input.txt' VPC_SHOTS='$work/shots' '$start'; echo MENU-EXIT=\$?; sleep 60"

wait_for "THE TANDRELL DISK"
wait_menu                            # the menu, after the opening picture show

choose Enter                         # Kelvo: 320 x 200
[ "$(shot_width)" = 320 ] || { echo "FAIL: Kelvo did not start"; exit 1; }
wait_menu

choose a Enter                       # All About Azmel by its first letter: 640 x 480
w=$(shot_width); [ "$w" = 640 ] || { echo "FAIL: All About Azmel did not start (a program of width $w)"; screen; exit 1; }
wait_menu

choose p Enter                             # the picture show: its first letter, then Enter
shot_width >/dev/null
wait_menu

choose q Enter
wait_for "MENU-EXIT=0"
echo "start menu: every choice started its program and came back"

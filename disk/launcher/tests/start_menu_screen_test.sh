#!/usr/bin/env bash
# The start menu's screen under tmux:
#   start_menu_screen_test.sh --sizes DISK     laid out without overlaps from 60x20 to 200x60
#   start_menu_screen_test.sh --failures DISK  a program that fails leaves its message until a key
#   start_menu_screen_test.sh --show DISK      a key skips the rest of the picture show
#   start_menu_screen_test.sh --signals DISK   Ctrl-C and TERM end it by the signal, quietly;
#                                              the user's screen and scrollback come back
# The last two run the menu from a copy of the disk whose programs are stand-ins
# (or, for the failure of a real program, the built one).
set -euo pipefail
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
mode=$1 disk=$(cd "$2" && pwd)

work=$(mktemp -d)
sock="startscreen-$$"
cleanup() { tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"; }
sock="startscreen-$$-0"
trap cleanup EXIT
. "$(dirname "$0")/tmux_helpers.sh"

starts=0
start_menu() { # cols, rows, start.sh, environment...
  local cols=$1 rows=$2 start=$3
  shift 3
  # A server of its own for each menu: one being shut down cannot take a new session.
  tmux -L "$sock" kill-server 2>/dev/null || true
  starts=$((starts + 1))
  sock="startscreen-$$-$starts"
  tmux -L "$sock" -f /dev/null new-session -d -s menu -x "$cols" -y "$rows" \
    "${before_menu:-} exec perl '$ended_how' env VPC_HEADLESS=1 VPC_LIMIT=3 $* '$start'"
}
keys() { tmux -L "$sock" send-keys -t menu "$@"; }
fail() { echo "FAIL: $*; the screen was:"; screen; exit 1; }

# A copy of the disk: the real start menu and murvan, stand-ins for the rest.
fake_disk() {
  mkdir -p "$work/disk"
  cp "$disk/start.sh" "$work/disk/"
  ln -s "$disk/murvan" "$work/disk/murvan"
  # The picture show's stand-in notes each picture; it holds the picture while
  # $work/hold exists, and answers "a key in the window" for neon2.pic while
  # $work/window-key exists.
  cat >"$work/disk/picshow" <<PICSHOW
#!/bin/sh
echo \$\$ >"$work/picture-pid"
echo "\$2" >>"$work/shown"
[ "\$2" = neon2.pic ] && [ -e "$work/window-key" ] && exit 2
[ -e "$work/hold" ] && exec sleep 120
exit 0
PICSHOW
  chmod +x "$work/disk/picshow"
  : >"$work/shown"
}
shown() { wc -l <"$work/shown"; }
wait_shown() { # count
  local i
  for ((i = 0; i < 300; i++)); do
    [ "$(shown)" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "$1 pictures were not shown"
}

case $mode in
--sizes)
  hint="Arrow keys or the first letter of a choice, then Enter"
  kelvo="Kelvo  -  the last fighter against five waves of the enemy fleet"
  azmel="All About Azmel  -  a trivia board game of the film academy awards"
  for size in 60x20 80x25 100x40 200x60 60x30; do
    cols=${size%x*} rows=${size#*x}
    start_menu "$cols" "$rows" "$disk/start.sh"
    wait_menu
    s=$(screen)
    # Every line is one thing alone: the title's frame, a description (whole
    # or broken between words), the menu window, or the hint.
    allowed=$(printf '%s\n' '╔═══════════════════╗' '║ THE TANDRELL DISK ║' '╚═══════════════════╝' \
      '╔═════════════════╗' '║ Kelvo           ║' '║ All About Azmel ║' '║ Picture show    ║' \
      '║ Quit            ║' '╚═════════════════╝' "$hint" "$kelvo" "$azmel")
    while IFS= read -r line; do
      t=$(printf '%s' "$line" | sed 's/^ *//; s/ *$//')
      [ -z "$t" ] && continue
      # (A here-string, not a pipe: grep -q may end before its writer, and pipefail would count that.)
      grep -qxF -- "$t" <<<"$allowed" && continue
      # A piece of a description broken between words.
      { [[ " $kelvo " == *" $t "* ]] || [[ " $azmel " == *" $t "* ]]; } && continue
      fail "at $size the line '$t' mixes things or is cut"
    done <<<"$s"
    [ "$(grep -cF -- "$hint" <<<"$s")" = 1 ] || fail "at $size the hint is not shown whole"
    [ "$(grep -cF -- "THE TANDRELL DISK" <<<"$s")" = 1 ] || fail "at $size no title"
    [ "$(grep -cF -- "║ Quit" <<<"$s")" = 1 ] || fail "at $size no menu"
    # Nothing but the window on the window's rows, and the screen did not scroll.
    top=$(grep -nF '╔═════════════════╗' <<<"$s" | cut -d: -f1)
    [ "$top" = $(((rows - 6) / 2 + 1)) ] || fail "at $size the menu window is at row $top"
    [ "$(sed -n 1p <<<"$s")" != "" ] || [ "$(sed -n 2p <<<"$s" | grep -c TANDRELL)" = 0 ] ||
      fail "at $size the screen scrolled"
    # Where they fit, the descriptions are shown whole.
    if [ "$cols" -ge 70 ]; then
      grep -qF -- "$kelvo" <<<"$s" && grep -qF -- "$azmel" <<<"$s" || fail "at $size no descriptions"
    fi
    keys q Enter
    wait_for "MENU-EXIT=0"
  done
  # At the DOS screen's size the layout is the DOS one.
  start_menu 80 25 "$disk/start.sh"
  wait_menu
  s=$(screen)
  [ "$(grep -nF "THE TANDRELL DISK" <<<"$s" | cut -d: -f1)" = 3 ] || fail "the title is not on row 3"
  [ "$(grep -nF "$kelvo" <<<"$s" | cut -d: -f1)" = 6 ] || fail "the descriptions are not on row 6"
  [ "$(grep -nF "$hint" <<<"$s" | cut -d: -f1)" = 22 ] || fail "the hint is not on row 22"
  echo "start menu: laid out without overlaps at every size"
  ;;

--failures)
  fake_disk
  ln -s "$disk/kelvo" "$work/disk/kelvo"
  # A stand-in that fails with a message holding an escape sequence and a long line.
  cat >"$work/disk/azmel" <<'AZMEL'
#!/bin/sh
printf 'first line\n\033[31mazmel_bp.dat is missing or damaged\033[0m\n%0100d\n' 7 >&2
exit 3
AZMEL
  chmod +x "$work/disk/azmel"
  # The real game, failing to start: its input script is missing (exit 125).
  start_menu 80 25 "$work/disk/start.sh" "VPC_INPUT='$work/missing.txt'"
  wait_menu
  keys Enter
  wait_for "Kelvo ended with exit code 125."
  wait_for "vpc: cannot read VPC_INPUT"
  wait_for "Press a key to return to the menu."
  wait_pause
  keys x
  wait_menu
  keys a Enter
  wait_for "All About Azmel ended with exit code 3."
  wait_pause
  s=$(screen)
  grep -qF " azmel_bp.dat is missing or damaged" <<<"$s" || fail "the message is not shown"
  grep -qF "first line" <<<"$s" || fail "the message's first line is not shown"
  grep -qF "[31m" <<<"$s" && fail "an escape sequence reached the screen"
  [ "$(grep -c '0000000' <<<"$s")" = 2 ] || fail "the long line is not broken at the screen's edge"
  keys Enter
  wait_menu
  # A program that ends well comes straight back.
  printf '#!/bin/sh\necho "all well" >&2\nexit 0\n' >"$work/disk/azmel.ok"
  chmod +x "$work/disk/azmel.ok"
  mv "$work/disk/azmel.ok" "$work/disk/azmel"
  keys a Enter
  wait_menu
  screen | grep -qF "all well" && fail "a program that ended well left a message"
  keys q Enter
  wait_for "MENU-EXIT=0"
  echo "start menu: a failing program's message stays until a key"
  ;;

--show)
  fake_disk
  printf '#!/bin/sh\nexit 0\n' >"$work/disk/kelvo"
  chmod +x "$work/disk/kelvo"
  touch "$work/hold"
  start_menu 80 25 "$work/disk/start.sh"
  wait_shown 1
  keys x                              # a key on the terminal skips the rest of the opening show
  wait_menu
  [ "$(shown)" = 1 ] || fail "$(shown) pictures were shown after the key"
  keys Down                           # the key was taken by the show, not by the menu
  screen | grep -qF "MENU-EXIT" && fail "the skipping key reached the menu"
  rm -f "$work/hold"
  touch "$work/window-key"            # a key in the second picture's window
  keys Up p Enter
  wait_shown 3
  wait_menu
  [ "$(shown)" = 3 ] || fail "the show went on after a key in the window"
  rm -f "$work/window-key"
  keys p Enter                        # "Picture show" still shows all four
  wait_shown 7
  wait_menu
  [ "$(shown)" = 7 ] || fail "the picture show did not show all four"
  keys q Enter
  wait_for "MENU-EXIT=0"
  echo "start menu: a key skips the rest of the picture show"
  ;;

--signals)
  fake_disk
  # The user's screen before the menu: more lines than the pane has rows.
  before_menu='seq 1 60 | sed "s/^/history line /";'
  start_menu 80 25 "$work/disk/start.sh"
  wait_menu
  keys q Enter
  wait_for "MENU-EXIT=0"
  history=$(tmux -L "$sock" capture-pane -p -S - -t menu)
  grep -qx "history line 1" <<<"$history" || fail "the scrollback was wiped"
  s=$(screen)
  grep -qx "history line 60" <<<"$s" || fail "the user's screen did not come back"
  [ "$(grep -A1 -x "history line 60" <<<"$s" | tail -n 1)" = MENU-EXIT=0 ] ||
    fail "the user's cursor did not come back"
  grep -qF "TANDRELL" <<<"$history" && fail "the menu was drawn over the user's screen"
  before_menu=

  # Ctrl-C in the menu's window (murvan reads it as a key).
  start_menu 80 25 "$work/disk/start.sh"
  wait_menu
  keys C-c
  wait_for "MENU-SIGNAL=2"

  # Ctrl-C and TERM while a picture is shown: the menu ends by the signal, says
  # nothing, stops the picture and gives the terminal's settings back.
  touch "$work/hold"
  for sig in INT TERM; do
    : >"$work/shown"
    rm -f "$work/picture-pid"
    start_menu 80 25 "$work/disk/start.sh"
    wait_shown 1
    pane=$(tmux -L "$sock" list-panes -t menu -F '#{pane_pid}')
    script=$(pgrep -P "$pane" | head -n 1)
    if [ "$sig" = INT ]; then keys C-c; else kill -TERM "$script"; fi
    [ "$sig" = INT ] && code=2 || code=15
    wait_for "MENU-SIGNAL=$code"
    s=$(screen)
    grep -qF "Illegal number" <<<"$s" && fail "$sig during the show printed an error"
    grep -qF "TANDRELL" <<<"$s" && fail "$sig during the show left the menu on the screen"
    stty -F "$(tmux -L "$sock" list-panes -t menu -F '#{pane_tty}')" -a | grep -qE '(^| )icanon( |$)' ||
      fail "$sig during the show left the terminal in raw mode"
    picture=$(cat "$work/picture-pid")
    for ((i = 0; i < 300; i++)); do
      kill -0 "$picture" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$picture" 2>/dev/null && fail "$sig during the show left the picture running"
  done
  echo "start menu: Ctrl-C and TERM end it by the signal and give the screen back"
  ;;
esac

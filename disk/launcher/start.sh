#!/bin/sh
# The disk's start menu, written with murvan and picshow as the disk's batch
# file was: a framed title, a short show of the games' pictures, then a menu
# from which both games start. A game that ends comes back to the menu; one
# that fails leaves its message on the screen until a key is pressed.
set -u

self=$(readlink -f -- "$0" 2>/dev/null) || self=$0
disk=$(cd -- "$(dirname -- "$self")" && pwd) || exit 1
# The data files, from the programs' folder: beside them on the built disk; the
# install writes the installed layout's path on this line.
data_from_here=.
cd "$disk/$data_from_here" || exit 1

# Ctrl-C typed while murvan reads the keys ends murvan with 130 and no signal
# reaches this script: the menu ends as if it had been sent one.
murvan() {
  "$disk/murvan" "$@"
  set -- $?
  [ "$1" -ne 130 ] || stop_by INT
  return "$1"
}

# The menu draws on the terminal's alternate screen where terminfo names one,
# and gives back the user's screen and scrollback at the end; clearing never
# sends the sequence that also wipes the scrollback.
screen_on=$(tput smcup 2>/dev/null) || screen_on=
screen_off=$(tput rmcup 2>/dev/null) || screen_off=
cursor_keep=$(tput sc 2>/dev/null) || cursor_keep=
cursor_back=$(tput rc 2>/dev/null) || cursor_back=
[ -n "$screen_off" ] || screen_on=
clear_seq=$(tput -x clear 2>/dev/null) || clear_seq=
[ -n "$clear_seq" ] || clear_seq=$(printf '\033[H\033[2J')
on_screen='' left_once=''
enter_screen() {
  [ -n "$screen_on" ] && [ -z "$on_screen" ] || return 0
  # The user's cursor is kept apart from the alternate screen's own saved one,
  # which murvan's windows take over (see after_window).
  if [ -n "$left_once" ]; then printf '%s' "$cursor_back"; else printf '%s' "$cursor_keep"; fi
  printf '%s' "$screen_on"
  on_screen=1
}
# murvan's window opened on the alternate screen and left it, and murvan then
# put its cursor on the user's screen: back to the menu's screen with the
# user's cursor saved again.
after_window() {
  on_screen='' left_once=1
  enter_screen
}
clear_screen() {
  enter_screen
  printf '%s' "$clear_seq"
}
leave_screen() {
  if [ -n "$on_screen" ]; then
    printf '%s%s' "$screen_off" "$cursor_back"
  else
    printf '%s' "$clear_seq"
  fi
  on_screen=
}
# The terminal's settings while the show watches for a key, to put back.
saved_tty=
restore_tty() {
  [ -n "$saved_tty" ] && stty "$saved_tty" 2>/dev/null
  saved_tty=
}
# What a failing program said; removed at the end.
errors=$(mktemp "${TMPDIR:-/tmp}/tandrell-disk.XXXXXX") || errors=
pid=
cleanup() {
  # A picture shown in the background ignores the terminal's Ctrl-C.
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  pid=
  restore_tty
  [ -n "$on_screen" ] && leave_screen
  [ -n "$errors" ] && rm -f -- "$errors"
  errors=
}
# A signal ends the menu by that signal, as the caller's shell expects (the
# code is only for a shell that started it with the signal ignored).
stop_by() { # signal name
  cleanup
  trap - EXIT "$1"
  kill -s "$1" $$
  case $1 in HUP) exit 129 ;; INT) exit 130 ;; *) exit 143 ;; esac
}
trap cleanup EXIT
trap 'stop_by HUP' HUP
trap 'stop_by INT' INT
trap 'stop_by TERM' TERM

# The screen is laid out for the terminal's size: rows and cols, with the DOS
# screen's 25 x 80 when the terminal does not say.
measure() {
  size=$(stty size 2>/dev/null) || size=
  rows=${size% *} cols=${size#* }
  case $rows in '' | *[!0-9]*) rows=$(tput lines 2>/dev/null) ;; esac
  case $cols in '' | *[!0-9]*) cols=$(tput cols 2>/dev/null) ;; esac
  case $rows in '' | *[!0-9]* | 0) rows=25 ;; esac
  case $cols in '' | *[!0-9]* | 0) cols=80 ;; esac
  width=$((cols - 2))                 # room for a line of text
  frame_row=2
  [ "$rows" -lt 25 ] && frame_row=1
  menu_top=$(((rows - 6) / 2 + 1))    # murvan centres the menu's six rows
  text_row=$((frame_row + 4))
  text_rows=$((menu_top - 1 - text_row))
  hint_row=$((rows - 3))
}

# Centred lines from text_row on; each text goes whole on one line, else
# broken between words; when they do not fit above the menu they are left out.
descriptions() {
  kelvo_text="Kelvo  -  the last fighter against five waves of the enemy fleet"
  azmel_text="All About Azmel  -  a trivia board game of the film academy awards"
  lines=$( { printf '%s\n' "$kelvo_text" | fold -s -w "$width"
             printf '%s\n' "$azmel_text" | fold -s -w "$width"; } | sed 's/ *$//')
  # (Counts are taken into variables and defaulted: a signal that ends the
  # counting command leaves it empty, and the test must not complain first.)
  n=$(printf '%s\n' "$lines" | wc -l)
  [ "${n:-0}" -le "$text_rows" ] || return 0
  murvan LOCATE "$text_row"
  printf '%s\n' "$lines" | while IFS= read -r line; do
    murvan CENTER "\"$line\"", LIGHT CYAN
  done
}

titles() {
  measure
  clear_screen
  murvan LOCATE "$frame_row"
  murvan FRAME '"THE TANDRELL DISK"', YELLOW
  descriptions
  murvan LOCATE "$hint_row"
  murvan CENTER '"Arrow keys or the first letter of a choice, then Enter"', DARK GREY
}

# Lines of a message, each centred, from a row on.
centred() { # row, colour words..., then the text on standard input
  row=$1
  shift
  murvan LOCATE "$row"
  fold -s -w "$width" | sed 's/ *$//' | while IFS= read -r line; do
    murvan CENTER "\"$line\"", "$@"
  done
}

# The games and the picture show open windows; without a display they cannot.
display_missing() {
  [ -n "${VPC_HEADLESS:-}" ] && return 1
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && return 1
  return 0
}

# Below the menu's window and above the hint: as many rows up from the hint
# as the message takes once broken to the screen's width.
no_display() {
  titles
  message=$(printf '%s\n' "No display: the games need a graphical session (X11 or Wayland)." \
    "DISPLAY and WAYLAND_DISPLAY are not set. Press a key." | fold -s -w "$width")
  n=$(printf '%s\n' "$message" | wc -l)
  row=$((hint_row - ${n:-2}))
  [ "$row" -le $((rows - 5)) ] || row=$((rows - 5))
  [ "$row" -gt $((menu_top + 5)) ] || row=$((menu_top + 6))
  printf '%s\n' "$message" | centred "$row" LIGHT RED
  murvan PAUSE
}

# A program that ended with a code other than 0: what it wrote on stderr (its
# last lines, without escape sequences or other control characters) until a
# key is pressed.
report_failure() { # name, code
  clear_screen
  printf '%s\n' "$1 ended with exit code $2." | centred 2 LIGHT RED
  if [ -n "$errors" ] && [ -s "$errors" ]; then
    esc=$(printf '\033')
    sed "s/$esc\[[0-9;?]*[@-~]//g" <"$errors" | tr -d '\000-\010\013-\037\177' |
      fold -w "$width" | tail -n $((rows - 8)) | {
      row=4
      while IFS= read -r line; do
        murvan LOCATE "$row"
        printf ' %s' "$line"
        row=$((row + 1))
      done
    }
  fi
  murvan LOCATE $((rows - 2))
  murvan CENTER '"Press a key to return to the menu."', DARK GREY
  murvan PAUSE
}

run() { # name, program
  if display_missing; then
    no_display
    return
  fi
  if [ -n "$errors" ]; then "$disk/$2" 2>"$errors"; else "$disk/$2"; fi
  code=$?
  [ "$code" -eq 0 ] || report_failure "$1" "$code"
}

# True when a key was typed on the terminal; it is taken, with the rest of
# what came with it (the bytes of an arrow key).
# (A count taken by a command that a signal ends is empty: case, not [ -gt ],
# which would complain before the signal's trap ends the menu.)
key_typed() {
  case $(dd bs=1 count=1 2>/dev/null | wc -c) in *[1-9]*) ;; *) return 1 ;; esac
  stty min 0 time 0
  while :; do
    case $(dd bs=64 count=1 2>/dev/null | wc -c) in *[1-9]*) ;; *) break ;; esac
  done
  stty min 0 time 1
  return 0
}

# One picture while watching the terminal: a key there or in the picture's
# window ends it. Returns 2 when a key did, else picshow's code.
picture() { # flag, file
  PICSHOW_KEY_ENDS=1 "$disk/picshow" "$1" "$2" </dev/null 2>>"${errors:-/dev/null}" &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    if key_typed; then
      kill "$pid" 2>/dev/null
      wait "$pid"
      pid=
      return 2
    fi
  done
  wait "$pid"
  code=$?
  pid=
  return "$code"
}

# Any key skips the rest of the show.
show() {
  display_missing && return 0
  [ -n "$errors" ] && : >"$errors"
  saved_tty=$(stty -g)
  # Keys are read one by one, unseen, and a read waits a tenth of a second at most.
  stty -icanon -echo min 0 time 1
  failed=0
  # The shooter's pictures at 320 x 200, the trivia game's at 640 x 480.
  for file in main.pcx neon2.pic gclear.pcx azmel4.pic; do
    case $file in *.pic) flag=1 ;; *) flag=2 ;; esac
    picture "$flag" "$file"
    code=$?
    [ "$code" -eq 2 ] && break
    [ "$code" -eq 0 ] || failed=$code
  done
  restore_tty
  [ "$failed" -eq 0 ] || report_failure "The picture show" "$failed"
}

# A program as the user starts it: by its name when that is what PATH finds,
# else by the link beside the menu's own (bin/ of an install), else its path.
as_started() { # name
  found=$(command -v "$1" 2>/dev/null) &&
    [ "$(readlink -f -- "$found")" = "$(readlink -f -- "$disk/$1")" ] && {
    printf '%s' "$1"
    return
  }
  beside=$(dirname -- "$0")/$1
  if [ "$beside" != "$disk/$1" ] && [ -x "$beside" ] &&
    [ "$(readlink -f -- "$beside")" = "$(readlink -f -- "$disk/$1")" ]; then
    printf '%s' "$beside"
  else
    printf '%s' "$disk/$1"
  fi
}

if ! [ -t 0 ] || ! [ -t 1 ]; then
  echo "The disk's menu needs a terminal; start $(as_started kelvo) or $(as_started azmel) directly." >&2
  exit 1
fi

titles
show
while :; do
  titles
  murvan WINDMENU '"Kelvo"' '"All About Azmel"' '"Picture show"' '"Quit"'
  choice=$?
  after_window
  case $choice in
    1) run Kelvo kelvo ;;
    2) run "All About Azmel" azmel ;;
    3) if display_missing; then no_display; else show; fi ;;
    *) break ;;
  esac
done
leave_screen

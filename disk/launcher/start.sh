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

murvan() { "$disk/murvan" "$@"; }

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
  restore_tty
  [ -n "$errors" ] && rm -f -- "$errors"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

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
  [ "$(printf '%s\n' "$lines" | wc -l)" -le "$text_rows" ] || return 0
  murvan LOCATE "$text_row"
  printf '%s\n' "$lines" | while IFS= read -r line; do
    murvan CENTER "\"$line\"", LIGHT CYAN
  done
}

titles() {
  measure
  clear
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

no_display() {
  printf '%s\n' "No display: the games need a graphical session (X11 or Wayland)." \
    "DISPLAY and WAYLAND_DISPLAY are not set. Press a key." | centred $((rows - 5)) LIGHT RED
  murvan PAUSE
}

# A program that ended with a code other than 0: what it wrote on stderr (its
# last lines, without escape sequences or other control characters) until a
# key is pressed.
report_failure() { # name, code
  clear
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
key_typed() {
  [ "$(dd bs=1 count=1 2>/dev/null | wc -c)" -gt 0 ] || return 1
  stty min 0 time 0
  while [ "$(dd bs=64 count=1 2>/dev/null | wc -c)" -gt 0 ]; do :; done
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

if ! [ -t 0 ] || ! [ -t 1 ]; then
  echo "The disk's menu needs a terminal; start $disk/kelvo or $disk/azmel directly." >&2
  exit 1
fi

titles
show
while :; do
  titles
  murvan WINDMENU '"Kelvo"' '"All About Azmel"' '"Picture show"' '"Quit"'
  choice=$?
  case $choice in
    1) run Kelvo kelvo ;;
    2) run "All About Azmel" azmel ;;
    3) if display_missing; then no_display; else show; fi ;;
    *) break ;;
  esac
done
clear

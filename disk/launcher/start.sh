#!/bin/sh
# The disk's start menu, written with murvan and picshow as the disk's batch
# file was: a framed title, a short show of the games' pictures, then a menu
# from which both games start. A game that ends comes back to the menu.
set -u

self=$(readlink -f -- "$0" 2>/dev/null) || self=$0
disk=$(cd -- "$(dirname -- "$self")" && pwd) || exit 1
# The data files, from the programs' folder: beside them on the built disk; the
# install writes the installed layout's path on this line.
data_from_here=.
cd "$disk/$data_from_here" || exit 1

murvan() { "$disk/murvan" "$@"; }

# The games and the picture show open windows; without a display they cannot.
display_missing() {
  [ -n "${VPC_HEADLESS:-}" ] && return 1
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && return 1
  return 0
}

no_display() {
  murvan LOCATE 20
  murvan CENTER '"No display: the games need a graphical session (X11 or Wayland)."', LIGHT RED
  murvan CENTER '"DISPLAY and WAYLAND_DISPLAY are not set. Press a key."', LIGHT RED
  murvan PAUSE
}

titles() {
  clear
  murvan LOCATE 2
  murvan FRAME '"THE TANDRELL DISK"', YELLOW
  murvan LOCATE 6
  murvan CENTER '"Kelvo  -  the last fighter against five waves of the enemy fleet"', LIGHT CYAN
  murvan CENTER '"All About Azmel  -  a trivia board game of the film academy awards"', LIGHT CYAN
  murvan LOCATE 22
  murvan CENTER '"Arrow keys or the first letter of a choice, then Enter"', DARK GREY
}

show() {
  display_missing && return 0
  "$disk/picshow" 2 main.pcx
  "$disk/picshow" 1 neon2.pic
  "$disk/picshow" 2 gclear.pcx
  "$disk/picshow" 1 azmel4.pic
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
    1) if display_missing; then no_display; else "$disk/kelvo"; fi ;;
    2) if display_missing; then no_display; else "$disk/azmel"; fi ;;
    3) if display_missing; then no_display; else show; fi ;;
    *) break ;;
  esac
done
clear

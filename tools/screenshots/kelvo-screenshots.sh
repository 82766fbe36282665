#!/usr/bin/env bash
# Regenerates docs/screenshots/kelvo-*.png from headless runs of the built game:
# the title, every level in play, help page 5, the statistics screen and the
# high-score page.   usage: tools/screenshots/kelvo-screenshots.sh [build-dir]
# KELVO_PROGRAM=path runs another build of the game on this disk.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
disk=$build/disk
program=${KELVO_PROGRAM:-$disk/kelvo}
[ -x "$program" ] && [ -f "$disk/game.dat" ] || {
  echo "build the game and its disk first: cmake --build $build --target kelvo disk_data" >&2
  exit 1
}
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of the disk in a folder of its own, with game.dat as given.
stage() { # name, game.dat contents
  local dir=$work/$1
  mkdir -p "$dir/shots"
  cp "$disk"/*.dat "$disk"/*.map "$disk"/*.att "$disk"/*.pcx "$disk"/*.txt \
     "$disk"/*.lst "$disk"/*.spr "$disk"/*.wav "$dir/"
  cp "$program" "$dir/kelvo"
  printf '%s' "$2" >"$dir/game.dat"
}
play() { # name, script, virtual seconds
  local dir=$work/$1
  printf '%s\n' "$2" >"$dir/input.txt"
  (cd "$dir" && VPC_HEADLESS=1 VPC_INPUT=input.txt VPC_SHOTS=shots VPC_LIMIT=$3 \
    KELVO_SCORE_FILE="$dir/scores.dat" ./kelvo >/dev/null)
}
keep() { # name, shot, target
  if [ -f "$work/$1/shots/$2" ]; then cp "$work/$1/shots/$2" "$out/$3"; else echo "missing: $3" >&2; fi
}

all=$(cat "$disk/game.dat")
stage menus "$all"
play menus "at 1.0 shot title.png
at 1.5 press R
at 2.0 press Right
at 2.5 press Right
at 3.0 press Right
at 3.5 press Right
at 4.5 shot help5.png
at 5.0 press Space
at 6.0 press S
at 7.0 shot scores.png
at 7.5 press Space
at 8.5 close" 10
keep menus title.png kelvo-title.png
keep menus help5.png kelvo-help5.png
keep menus scores.png kelvo-scores.png

# Each level on its own, 12 seconds into play with fire held.
level=0
tail -n +2 "$disk/game.dat" | while read -r line; do
  [ -n "$line" ] || continue
  level=$((level + 1))
  stage "level$level" "1
$line
"
  play "level$level" "at 1.0 press P
at 1.5 down Alt
at 4.0 down Left
at 4.6 up Left
at 7.0 down Right
at 7.4 up Right
at 10.0 shot play.png
at 10.5 close" 15
  keep "level$level" play.png "kelvo-level$level.png"
done

# Level 1 flown to its end: the statistics screen.
stage stats "$all"
play stats "at 1.0 press P
at 1.5 down Alt
at 10 down Left
at 11 up Left
at 20 down Right
at 21.5 up Right
at 30 down Left
at 30.5 up Left
at 78 shot stats.png
at 79 close" 85
keep stats stats.png kelvo-stats.png
ls -1 "$out"/kelvo-*.png

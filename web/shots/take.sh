#!/bin/sh
# The index page's screenshots, from the native programs run headless on the
# built disk: take.sh DISK OUT_DIR
set -eu
disk=$1 out=$2 here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$disk" "$work/disk"
mkdir -p "$out"
run() { # program script args...
  prog=$1 script=$2; shift 2
  (cd "$work/disk" && VPC_HEADLESS=1 VPC_LIMIT=60 VPC_INPUT="$here/$script" VPC_SHOTS="$out" \
    VPC_AUDIO="$work/audio.wav" KELVO_SCORE_FILE="$work/scores.dat" XDG_DATA_HOME="$work/data" \
    XDG_CONFIG_HOME="$work/config" HOME="$work" \
    "./$prog" "$@" >/dev/null 2>&1)
}
run kelvo kelvo.txt
run azmel azmel.txt
run picshow picshow.txt 1 neon2.pic
for f in kelvo azmel picshow; do
  [ -s "$out/$f.png" ] || { echo "take.sh: no screenshot of $f" >&2; exit 1; }
done

#!/bin/sh
# Regenerates the trivia game's screenshots in docs/screenshots/ from a built disk:
#   tools/screenshots/azmel-screenshots.sh [build-folder]
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
disk=$(cd "${1:-$top/build}/disk" && pwd)
out=$top/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# run NAME: plays the input script $work/NAME.txt in a fresh copy of the disk.
run() {
  rm -rf "$work/disk" "$work/shots"
  mkdir -p "$work/disk" "$work/shots"
  cp "$disk"/azmel "$disk"/*.pic "$disk"/*.cmf "$disk"/azmel_bp.dat "$work/disk/"
  (cd "$work/disk" && VPC_HEADLESS=1 VPC_INPUT="$work/$1.txt" VPC_SHOTS="$work/shots" VPC_LIMIT=60 ./azmel "$@" >/dev/null)
}

cat > "$work/board.txt" <<'SCRIPT'
at 0.5 shot title.png
at 1.0 click left
at 2.0 shot menu.png
at 2.2 mouse 170 462
at 2.3 click left
at 4.1 type "2"
at 6.0 shot board.png
at 6.2 mouse 150 347
at 6.3 click left
at 14.0 shot question.png
at 15 close
SCRIPT
run board
for s in title menu board question; do cp "$work/shots/$s.png" "$out/azmel-$s.png"; done

cat > "$work/setup.txt" <<'SCRIPT'
at 1.0 click left
at 2.2 mouse 170 462
at 2.3 click left
at 4.1 type "2"
at 6.2 mouse 230 347
at 6.3 click left
at 8.0 shot setup.png
at 9 close
SCRIPT
run setup
cp "$work/shots/setup.png" "$out/azmel-setup.png"

cat > "$work/facts.txt" <<'SCRIPT'
at 1.0 click left
at 2.2 mouse 320 462
at 2.3 click left
at 4.0 shot facts.png
at 5 close
SCRIPT
run facts
cp "$work/shots/facts.png" "$out/azmel-fact-sheet.png"
echo "screenshots written to $out"

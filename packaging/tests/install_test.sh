#!/usr/bin/env bash
# The install a packager takes: DESTDIR into a scratch root with a prefix that
# is not where the files end up, stripped. The layout, the manifest and each
# program run headless from there; then the uninstall target leaves nothing, and
# in a root where some of the folders were there before, leaves just those.
#   install_test.sh BUILD
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/run_headless.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

dest=$work/dest
prefix=/opt/tandrell
DESTDIR=$dest cmake --install "$build" --prefix "$prefix" --strip > "$work/install.log"
top=$dest$prefix
programs=$top/libexec/tandrell-disk
data=$top/share/tandrell-disk

for p in kelvo azmel picshow murvan start.sh murvan_speaker.so; do
  [ -f "$programs/$p" ] || fail "$p is not in libexec/tandrell-disk"
done
for p in kelvo azmel picshow murvan tandrell-disk; do
  [ -L "$top/bin/$p" ] || fail "bin/$p is not a link"
  [ -x "$top/bin/$p" ] || fail "bin/$p does not lead to a program"
done
[ "$(readlink "$top/bin/tandrell-disk")" = ../libexec/tandrell-disk/start.sh ] || fail "bin/tandrell-disk does not lead to the start menu"
for f in game.dat azmel_bp.dat main.pcx neon2.pic sbfmdrv.com; do
  [ -f "$data/$f" ] || fail "data file $f is not in share/tandrell-disk"
done
# A player's documents, not the developers'.
for f in README.md COPYING HERSHEY-FONTS-NOTICE.txt changelog.gz docs/screenshots/kelvo-title.png; do
  [ -f "$top/share/doc/tandrell-disk/$f" ] || fail "$f is not in share/doc/tandrell-disk"
done
cmp -s "$top/share/doc/tandrell-disk/COPYING" "$here/../../COPYING" || fail "the installed COPYING is not the licence"
extra=$(cd "$top/share/doc/tandrell-disk" && find . -type f ! -path './docs/screenshots/*.png' \
  ! -name README.md ! -name COPYING ! -name HERSHEY-FONTS-NOTICE.txt ! -name changelog.gz)
[ -z "$extra" ] || fail "share/doc/tandrell-disk holds more than a player's documents: $extra"
for f in man/man6/kelvo.6.gz man/man6/azmel.6.gz man/man6/tandrell-disk.6.gz man/man1/murvan.1.gz \
         man/man1/picshow.1.gz applications/tandrell-kelvo.desktop applications/tandrell-azmel.desktop \
         icons/hicolor/scalable/apps/tandrell-kelvo.svg icons/hicolor/scalable/apps/tandrell-azmel.svg; do
  [ -f "$top/share/$f" ] || fail "share/$f is missing"
done
grep -q '^data_from_here=../../share/tandrell-disk$' "$programs/start.sh" || fail "the installed start menu does not know the data folder"

# Programs only in libexec, all of them stripped; nothing but data in share.
while IFS= read -r -d '' f; do
  if [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ]; then
    case $f in "$programs"/*) ;; *) fail "ELF file outside libexec: $f" ;; esac
    readelf -S "$f" | grep -q '\.symtab' && fail "$f is not stripped"
  fi
done < <(find "$top" -type f -print0)

# Every file and link installed is in the manifest, and nothing else.
(cd "$dest" && find . \( -type f -o -type l \) | sed 's/^\.//' | sort) > "$work/tree"
sort -u "$build/install_manifest.txt" > "$work/manifest"
diff "$work/manifest" "$work/tree" > "$work/diff" || { cat "$work/diff"; fail "install_manifest.txt and the installed files differ"; }

# Each program from the install, started through bin/.
installed_programs_run "$build/disk" "$top/bin" "$top/bin" "$data" "$work" || exit 1

DESTDIR=$dest cmake --build "$build" --target uninstall > "$work/uninstall.log"
left=$(find "$dest" -mindepth 1 -print)
[ -z "$left" ] || fail "left after uninstall: $left"

# Folders that were there before the install stay, empty or not, and so does a
# created one that gained a file of someone else's; installing twice changes nothing.
dest=$work/dest2
top=$dest$prefix
mkdir -p "$top/share/man/man1" "$top/share/applications"
echo other > "$top/share/applications/other.desktop"
(cd "$dest" && find . | sort) > "$work/before"
DESTDIR=$dest cmake --install "$build" --prefix "$prefix" > "$work/install2.log"
DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >> "$work/install2.log"
echo mine > "$top/share/tandrell-disk/notes.txt"
DESTDIR=$dest cmake --build "$build" --target uninstall > "$work/uninstall2.log"
(cd "$dest" && find . | sort) > "$work/after"
{ cat "$work/before"; printf '%s\n' ./opt/tandrell/share/tandrell-disk ./opt/tandrell/share/tandrell-disk/notes.txt; } \
  | sort > "$work/expected"
diff "$work/expected" "$work/after" > "$work/diff" || { cat "$work/diff"; fail "uninstall over folders that were there"; }
echo "install, headless runs and uninstall: ok"

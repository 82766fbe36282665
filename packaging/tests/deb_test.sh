#!/usr/bin/env bash
# The Debian package: built with cpack into a scratch folder, its control
# fields and file list checked, unpacked with dpkg -x, and the two games run
# headless from the unpacked tree. lintian, when present, must find no errors.
#   deb_test.sh BUILD
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/run_headless.sh"
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/tandrell-disk_*.deb)

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tandrell-disk ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"
depends=$(field Depends)
# From dpkg-shlibdeps: what the programs link, nothing from the build's -dev packages.
for lib in libc6 libstdc++6 libsdl2-2.0-0 libadplug libpng16-16; do
  grep -q "\b$lib" <<< "$depends" || fail "Depends lacks $lib: $depends"
done
grep -q -- '-dev\b' <<< "$depends" && fail "Depends names a -dev package: $depends"

dpkg-deb -c "$deb" > "$work/list"
awk '{print $2}' "$work/list" | sort -u | grep -v '^root/root$' && fail "files not owned by root"
listed() { grep -q " \./usr/$1\( ->\|$\)" "$work/list" || fail "the package lacks /usr/$1"; }
for f in games/kelvo games/azmel games/tandrell-disk bin/picshow bin/murvan \
         libexec/tandrell-disk/kelvo libexec/tandrell-disk/azmel libexec/tandrell-disk/picshow \
         libexec/tandrell-disk/murvan libexec/tandrell-disk/murvan_speaker.so libexec/tandrell-disk/start.sh \
         share/tandrell-disk/game.dat share/tandrell-disk/azmel_bp.dat \
         share/doc/tandrell-disk/copyright share/doc/tandrell-disk/changelog.gz \
         share/applications/tandrell-kelvo.desktop share/applications/tandrell-azmel.desktop \
         share/icons/hicolor/scalable/apps/tandrell-kelvo.svg share/man/man6/kelvo.6.gz share/man/man1/murvan.1.gz; do
  listed "$f"
done
grep -q 'Hershey' <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tandrell-disk/copyright) \
  || fail "the copyright file lacks the Hershey notice"
grep -v ' \./usr/' "$work/list" | grep -v ' \./$' && fail "files outside /usr"

dpkg -x "$deb" "$work/root"
disk=$build/disk
run_headless "$disk/kelvo" title.png 2.0 "$work/ref-kelvo"
run_headless "$work/root/usr/games/kelvo" title.png 2.0 "$work/kelvo"
same_shot title.png "$work/ref-kelvo" "$work/kelvo"
run_headless "$disk/azmel" title.png 3.0 "$work/ref-azmel"
run_headless "$work/root/usr/games/azmel" title.png 3.0 "$work/azmel" || fail "azmel ended with $?: $(cat "$work/azmel/output")"
same_shot title.png "$work/ref-azmel" "$work/azmel"

if command -v lintian > /dev/null; then
  lintian --fail-on error --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1 || { cat "$work/lintian"; fail "lintian reports errors"; }
  cat "$work/lintian"
else
  echo "lintian is not installed: not run"
fi
echo "package: ok"

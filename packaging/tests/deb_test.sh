#!/usr/bin/env bash
# The two Debian packages that debian_build_test.sh built into DEBS: their
# control fields and file lists, the hardening of the programs, then both
# unpacked with dpkg -x into one root and the games run headless from its
# /usr/games, murvan and picshow from its /usr/bin.
#   deb_test.sh BUILD DEBS
set -euo pipefail
build=$(cd "$1" && pwd)
# Without them the build test was skipped (its tools are missing) or failed.
[ -d "$2" ] || { echo "no packages in $2: packaging.debian_build did not build them"; exit 77; }
debs=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/run_headless.sh"
command -v dpkg-deb > /dev/null || { echo "dpkg-deb is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

arch=$(dpkg --print-architecture)
version=$(dpkg-parsechangelog -l "$here/../../debian/changelog" -S Version)
games=$debs/tandrell-disk_${version}_$arch.deb
tools=$debs/tandrell-disk-tools_${version}_$arch.deb
[ -f "$games" ] && [ -f "$tools" ] || fail "no packages in $debs: $(ls "$debs")"

field() { dpkg-deb -f "$1" "$2"; }
# package section depends-on-the-programs'-libraries
while read -r deb section libs; do
  name=$(basename "$deb" | cut -d_ -f1)
  [ "$(field "$deb" Section)" = "$section" ] || fail "$name: Section $(field "$deb" Section)"
  [ "$(field "$deb" Architecture)" = "$arch" ] || fail "$name: Architecture $(field "$deb" Architecture)"
  [ -n "$(field "$deb" Maintainer)" ] && [ -n "$(field "$deb" Description)" ] || fail "$name: no Maintainer or Description"
  depends=$(field "$deb" Depends)
  # From dpkg-shlibdeps: what the programs link, nothing from the build's -dev packages.
  for lib in ${libs//,/ }; do
    grep -q "\b$lib" <<< "$depends" || fail "$name: Depends lacks $lib: $depends"
  done
  grep -q -- '-dev\b' <<< "$depends" && fail "$name: Depends names a -dev package: $depends"
done <<EOF
$games games libc6,libstdc++6,libsdl2-2.0-0,libadplug,libpng16-16
$tools utils libc6,libstdc++6,libsdl2-2.0-0,libpng16-16,libtinfo6
EOF
# The start menu runs murvan and picshow from its own folder.
grep -q "tandrell-disk-tools (= $version)" <<< "$(field "$games" Depends)" \
  || fail "the games do not depend on this version of the tools: $(field "$games" Depends)"
# azmel's fonts are the Hershey data, compiled in.
hershey=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' hershey-fonts-data)
[ "$(field "$games" Built-Using)" = "$hershey" ] || fail "Built-Using: '$(field "$games" Built-Using)', not '$hershey'"
[ -z "$(field "$tools" Built-Using)" ] || fail "the tools have Built-Using"

# Each file in the package it belongs to: the games with their data and their
# desktop side, the utilities with theirs; each package's own copyright.
for deb in "$games" "$tools"; do
  dpkg-deb -c "$deb" > "$work/$(basename "$deb").list"
  awk '{print $2}' "$work/$(basename "$deb").list" | sort -u | grep -v '^root/root$' && fail "$deb: files not owned by root"
  grep -v ' \./usr/' "$work/$(basename "$deb").list" | grep -v ' \./$' && fail "$deb: files outside /usr"
done
in_package() { # deb files...
  local list=$work/$(basename "$1").list; shift
  for f in "$@"; do
    grep -q " \./usr/$f\( ->\|$\)" "$list" || fail "$(basename "$list" .list) lacks /usr/$f"
  done
}
not_in_package() { # deb patterns...
  local list=$work/$(basename "$1").list; shift
  for f in "$@"; do
    grep " \./usr/$f\( ->\|$\)" "$list" && fail "$(basename "$list" .list) holds /usr/$f"
  done
  return 0
}
in_package "$games" games/kelvo games/azmel games/tandrell-disk \
  libexec/tandrell-disk/kelvo libexec/tandrell-disk/azmel libexec/tandrell-disk/start.sh \
  share/tandrell-disk/game.dat share/tandrell-disk/azmel_bp.dat share/tandrell-disk/main.pcx \
  share/doc/tandrell-disk/copyright share/doc/tandrell-disk/changelog.gz share/doc/tandrell-disk/README.md.gz \
  share/applications/tandrell-kelvo.desktop share/applications/tandrell-azmel.desktop \
  share/metainfo/org.tandrell.kelvo.metainfo.xml share/icons/hicolor/scalable/apps/tandrell-kelvo.svg \
  share/icons/hicolor/64x64/apps/tandrell-azmel.png share/man/man6/kelvo.6.gz share/man/man6/tandrell-disk.6.gz
in_package "$tools" bin/murvan bin/picshow libexec/tandrell-disk/murvan libexec/tandrell-disk/picshow \
  libexec/tandrell-disk/murvan_speaker.so share/man/man1/murvan.1.gz share/man/man1/picshow.1.gz \
  share/doc/tandrell-disk-tools/copyright share/doc/tandrell-disk-tools/changelog.gz
not_in_package "$games" 'bin/.*' 'libexec/tandrell-disk/murvan.*' 'libexec/tandrell-disk/picshow' \
  'share/doc/.*/\(ARCHITECTURE\|PERFORMANCE\|CONTRIBUTING\|disk\)\.md.*' 'share/doc/.*COPYING.*'
not_in_package "$tools" 'games/.*' 'share/tandrell-disk/.*' 'libexec/tandrell-disk/\(kelvo\|azmel\)'

for deb in "$games" "$tools"; do
  name=$(basename "$deb" | cut -d_ -f1)
  copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/doc/$name/copyright")
  grep -q '^License: GPL-2.0-or-later$' <<< "$copyright" || fail "$name: the copyright file lacks the licence"
  grep -q 'originally created by Dr' <<< "$copyright" || fail "$name: the copyright file lacks the Hershey notice"
  grep -qi 'ask the authors' <<< "$copyright" && fail "$name: the copyright file still says to ask"
done

dpkg -x "$games" "$work/root"
dpkg -x "$tools" "$work/root"
usr=$work/root/usr
# Fortified, with immediate binding and the rest of the default hardening.
# Debian 12's compiler flags have no control-flow protection: not asked for.
if command -v hardening-check > /dev/null; then
  hardening-check --quiet --nocfprotection "$usr"/libexec/tandrell-disk/{kelvo,azmel,picshow,murvan,murvan_speaker.so} \
    || fail "programs without the hardening"
else
  for p in "$usr"/libexec/tandrell-disk/{kelvo,azmel,picshow,murvan,murvan_speaker.so}; do
    readelf -d "$p" | grep -q 'BIND_NOW' || fail "$p: no BIND_NOW"
    readelf --dyn-syms -W "$p" | grep -q '__[a-z_]*_chk@' || fail "$p: no fortified function"
  done
fi
# Stripped, without the compiler's .comment section.
for p in "$usr"/libexec/tandrell-disk/{kelvo,azmel,picshow,murvan,murvan_speaker.so}; do
  readelf -SW "$p" | grep -q '\] \.\(symtab\|comment\) ' && fail "$p keeps .symtab or .comment"
done

installed_programs_run "$build/disk" "$usr/games" "$usr/bin" "$usr/share/tandrell-disk" "$work" || exit 1
echo "packages: ok"

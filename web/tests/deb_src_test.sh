#!/usr/bin/env bash
# web/deb-src.sh on fixture machines: the deb-src entry it writes names the
# machine's own mirror or proxy, keeps the entry's key, takes only the release's
# suites with main, and apt reads it as the Sources of exactly those.
#   deb_src_test.sh SOURCE
# The addresses are documentation ones (RFC 2606, RFC 5737).
set -euo pipefail
script=$(cd "$1" && pwd)/web/deb-src.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL [$case]: $*"; failed=1; }

machine() { # name: an empty root of Debian 12
  root=$work/$1
  mkdir -p "$root/etc/apt/sources.list.d"
  printf 'ID=debian\nVERSION_CODENAME=bookworm\n' > "$root/etc/os-release"
}
# The entry written must be exactly the expected one (stdin), the message must
# name the file and show the entry, and apt must make Sources of it and nothing else.
check() { # sources... (URI/dists/SUITE/main/source/Sources that apt is to fetch)
  local out=$root/etc/apt/sources.list.d/vpcdisk-src.sources
  "$script" "$root" > "$work/said" 2> "$work/err" || { fail "exit status $?: $(cat "$work/err")"; return; }
  diff -u - "$out" > "$work/diff" || fail "the entry written differs: $(cat "$work/diff")"
  grep -qF "$out" "$work/said" || fail "stdout does not name $out"
  grep -qF "$(head -2 "$out" | tail -1)" "$work/said" || fail "stdout does not show the entry"
  mkdir -p "$work/parts" "$work/lists/partial"; rm -f "$work"/parts/*
  cp "$out" "$work/parts/"
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/parts" \
    -o Dir::State::Lists="$work/lists" indextargets --no-release-info --format '$(CREATED_BY) $(URI)' \
    | sort -u > "$work/targets"
  printf 'Sources %s\n' "$@" | sort > "$work/want"
  diff -u "$work/want" "$work/targets" > "$work/diff" || fail "apt reads other index targets: $(cat "$work/diff")"
}

case="deb822: a mirror, its security entry, a comment, a vendor's archive"
machine deb822
cat > "$root/etc/apt/sources.list.d/debian.sources" <<'S'
Types: deb
# the machine's mirror
URIs: https://mirror.example.org/debian/
Suites: bookworm bookworm-updates
Components: main contrib
Architectures: amd64
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: https://mirror.example.org/debian-security/
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
S
printf 'Types: deb\nURIs: https://vendor.example.com/apt\nSuites: nodistro\nComponents: main\n' \
  > "$root/etc/apt/sources.list.d/vendor.sources"
check https://mirror.example.org/debian/dists/{bookworm,bookworm-updates}/main/source/Sources <<'S'
Types: deb-src
URIs: https://mirror.example.org/debian/
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
S

case="one-line: a caching proxy with options, a cdrom, a deb-src left commented, a vendor"
machine one_line
cat > "$root/etc/apt/sources.list" <<'S'
# deb cdrom:[Debian GNU/Linux 12 _Bookworm_]/ bookworm main
deb cdrom:[Debian GNU/Linux 12 _Bookworm_]/ bookworm main
deb [arch=amd64 signed-by=/etc/apt/keyrings/local.gpg] http://192.0.2.10:3142/debian bookworm main non-free-firmware
deb [ arch=amd64 signed-by=/etc/apt/keyrings/local.gpg ] http://192.0.2.10:3142/debian bookworm-updates main   # updates
# deb-src http://192.0.2.10:3142/debian bookworm main
deb http://192.0.2.10:3142/debian-security bookworm-security main
S
echo 'deb https://vendor.example.com/apt cloud-sdk-bookworm main' > "$root/etc/apt/sources.list.d/vendor.list"
check http://192.0.2.10:3142/debian/dists/{bookworm,bookworm-updates}/main/source/Sources <<'S'
Types: deb-src
URIs: http://192.0.2.10:3142/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /etc/apt/keyrings/local.gpg
S

case="deb822: a disabled entry, a mirror list, an inline key, an earlier entry of ours"
machine inline
cat > "$root/etc/apt/sources.list.d/debian.sources" <<'S'
Types: deb
URIs: https://old.example.net/debian
Suites: bookworm
Components: main
Enabled: no

types: deb deb-src
uris: mirror+file:/etc/apt/mirrors/debian.list
suites: bookworm
  bookworm-updates
components: main
signed-by:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w
 -----END PGP PUBLIC KEY BLOCK-----
S
printf 'Types: deb-src\nURIs: https://old.example.net/debian\nSuites: bookworm\nComponents: main\n' \
  > "$root/etc/apt/sources.list.d/vpcdisk-src.sources"
check mirror+file:/etc/apt/mirrors/debian.list/dists/{bookworm,bookworm-updates}/main/source/Sources <<'S'
Types: deb-src
URIs: mirror+file:/etc/apt/mirrors/debian.list
Suites: bookworm bookworm-updates
Components: main
signed-by:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w
 -----END PGP PUBLIC KEY BLOCK-----
S

case="no entry of the release: nothing written, the reason on stderr"
machine none
echo 'deb https://vendor.example.com/apt cloud-sdk-bookworm main' > "$root/etc/apt/sources.list"
echo 'deb https://mirror.example.org/debian bullseye main' >> "$root/etc/apt/sources.list"
if "$script" "$root" > "$work/said" 2> "$work/err"; then
  fail "exit status 0 without an entry"
fi
[ ! -e "$root/etc/apt/sources.list.d/vpcdisk-src.sources" ] || fail "an entry was written"
grep -q 'bookworm' "$work/err" || fail "stderr does not say what was missing: $(cat "$work/err")"

[ "$failed" -eq 0 ] && echo "deb-src entries from deb822 and one-line sources: ok"
exit "$failed"

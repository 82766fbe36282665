#!/usr/bin/env bash
# The Debian source package builds from what a clean clone holds
# (packaging/build-debs.sh: dpkg-source -b, then dpkg-buildpackage -us -uc -b),
# and lintian on the .dsc and the .changes reports no error, warning or
# informational tag that debian/*.lintian-overrides does not explain. The packages stay in OUT for
# deb_test.sh.
#   debian_build_test.sh SOURCE OUT [JOBS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$2"  # no packages of an earlier run for deb_test.sh to take
for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed"; exit 77; }
done
fail() { echo "FAIL: $*"; exit 1; }

"$here/../build-debs.sh" "$1" "$2" "${3:-4}" || fail "the packages do not build"
out=$(cd "$2" && pwd)
changes=$(ls "$out"/tandrell-disk_*.changes)
dsc=$(ls "$out"/tandrell-disk_*.dsc)
# The overrides are shown (O:, with their reasons as N:), so the verdict is read
# from the tags themselves: E: errors, W: warnings, I: informational.
lintian -I --pedantic --show-overrides --tag-display-limit 0 --fail-on none "$dsc" "$changes" \
  > "$out/lintian.log" 2>&1 || { cat "$out/lintian.log"; fail "lintian did not run"; }
cat "$out/lintian.log"
grep -q '^[EWI]: ' "$out/lintian.log" && fail "lintian: fix the tags or override them with a reason"
echo "lintian $(lintian --print-version) on $(basename "$dsc") and $(basename "$changes"): no error, warning or info"

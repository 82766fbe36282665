#!/usr/bin/env bash
# Builds the Debian packages from debian/ as a packager does, in a copy of the
# source: the files git tracks (what a clean clone holds, as they are in the work
# tree), or, outside a git checkout, the tree without its build folders. The
# source package (.dsc) is made from that copy first, then the binary packages
# with dpkg-buildpackage -us -uc -b; they, the .changes and the build log land in
# OUT, and nothing is written into SOURCE.
#   build-debs.sh SOURCE OUT [JOBS]
set -euo pipefail
source=$(cd "$1" && pwd)
out=$2
jobs=${3:-4}
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
rm -rf "$out"
tree=$out/tandrell-disk-$version
mkdir -p "$tree"
out=$(cd "$out" && pwd)
if git -C "$source" rev-parse --show-toplevel > /dev/null 2>&1; then
  # A tracked file deleted in the work tree is left out, as a commit would.
  (cd "$source" && git ls-files -z | while IFS= read -r -d '' f; do
     if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
   done | tar --null -T - -cf -) | tar -xf - -C "$tree"
else
  (cd "$source" && tar --exclude='./build*' --exclude="./${out#"$source"/}" -cf - .) | tar -xf - -C "$tree"
fi
echo "Building the packages in $tree (log: $out/build.log)"
(cd "$out" && dpkg-source -b "$(basename "$tree")" > "$out/build.log" 2>&1) \
  || { cat "$out/build.log"; echo "dpkg-source -b failed" >&2; exit 1; }
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" \
   dpkg-buildpackage -us -uc -b >> "$out/build.log" 2>&1) \
  || { tail -n 60 "$out/build.log"; echo "dpkg-buildpackage -us -uc -b failed (log: $out/build.log)" >&2; exit 1; }
rm -rf "$tree"
ls "$out"/*.dsc "$out"/*.deb

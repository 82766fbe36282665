#!/bin/sh
# Download size of each page of the site, as a server compressing with gzip
# sends it: the page, site.js/site.css, the program's .js and .wasm, and the
# disk's data pack (disk.js, disk.data), which all pages share and a browser
# fetches once.
#   tools/perf/web/size.sh [build/web/site]
set -eu
site=${1:-$(dirname "$0")/../../../build/web/site}
gz() { gzip -9 -c "$site/$1" | wc -c; }
data=$(( $(gz disk.js) + $(gz disk.data) ))
for p in kelvo azmel picshow; do
  total=$data
  for f in "$p.html" site.js site.css "$p.js" "$p.wasm"; do
    total=$((total + $(gz "$f")))
  done
  printf '%-8s js %7d  wasm %7d  data %7d  total %8d bytes (%.2f MB) gzip\n' "$p" \
    "$(gz "$p.js")" "$(gz "$p.wasm")" "$data" "$total" "$(echo "$total / 1000000" | bc -l)"
done

#!/usr/bin/env bash
# Adds the deb-src entry the browser build needs for `apt-get source adplug`,
# made from the machine's own deb entries, so that it names the mirror or proxy
# the machine already uses and no archive of our choosing.
#   deb-src.sh ROOT    reads ROOT/etc/os-release and ROOT/etc/apt/sources.list{,.d/},
#                      writes ROOT/etc/apt/sources.list.d/vpcdisk-src.sources
# Only the entries of the release's own suites (CODENAME, CODENAME-updates) with
# the main component are taken: another vendor's archive may have no sources,
# and apt-get update would then fail. Their Signed-By and other options are
# kept; architectures, languages and targets mean nothing to sources.
# Exit status 1, naming what was read, when no entry qualifies.
set -euo pipefail
root=${1:?usage: deb-src.sh ROOT}
root=${root%/}
apt=$root/etc/apt
out=$apt/sources.list.d/vpcdisk-src.sources

codename=$( (. "$root/etc/os-release" && echo "${VERSION_CODENAME:-}") 2>/dev/null || true)
[ -n "$codename" ] || { echo "deb-src.sh: no VERSION_CODENAME in $root/etc/os-release" >&2; exit 1; }

shopt -s nullglob
one_line=("$apt"/sources.list "$apt"/sources.list.d/*.list)
deb822=("$apt"/sources.list.d/*.sources)
# Not our own file of an earlier run: it is what gets replaced.
for i in "${!deb822[@]}"; do [ "${deb822[$i]}" = "$out" ] && unset 'deb822[i]'; done
[ -f "${one_line[0]:-}" ] || one_line=("${one_line[@]:1}")

# Both forms to one record per entry: URIs, suites, then option fields, each
# field on a line of its own, records ended by an empty line.
entries=$(
  { [ ${#one_line[@]} -eq 0 ] || awk '
      { sub(/#.*/, "") }
      $1 != "deb" { next }
      {
        line = $0; sub(/^[ \t]*deb[ \t]+/, "", line); opts = ""
        if (line ~ /^\[/) { opts = substr(line, 2, index(line, "]") - 2); line = substr(line, index(line, "]") + 1) }
        k = split(line, v, " ")
        if (k < 2) next
        comps = ""; for (i = 3; i <= k; i++) comps = comps " " v[i]
        print "URIs: " v[1]; print "Suites: " v[2]; print "Components:" comps
        m = split(opts, o, /[ \t]+/)
        for (i = 1; i <= m; i++) {
          if (o[i] !~ /=/) continue
          name = substr(o[i], 1, index(o[i], "=") - 1); value = substr(o[i], index(o[i], "=") + 1)
          if (name ~ /^(arch|lang|target)[+-]?$/) continue
          field = ""; p = split(name, part, "-")
          for (j = 1; j <= p; j++) field = field (j > 1 ? "-" : "") toupper(substr(part[j], 1, 1)) substr(part[j], 2)
          print field ": " value
        }
        print ""
      }' "${one_line[@]}"; }
  { [ ${#deb822[@]} -eq 0 ] || awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no") {
          print "URIs: " uris; print "Suites: " suites; print "Components: " comps
          if (opts != "") printf "%s", opts
          print ""
        }
        types = uris = suites = comps = opts = enabled = ""; field = ""
      }
      FNR == 1 && NR > 1 { flush() }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ {  # a continuation line: lists go on, an option keeps its lines
        v = $0; sub(/^[ \t]+/, "", v)
        if (field == "types") types = types " " v
        else if (field == "uris") uris = uris " " v
        else if (field == "suites") suites = suites " " v
        else if (field == "components") comps = comps " " v
        else if (field == "opt") opts = opts $0 "\n"
        next
      }
      {
        name = tolower(substr($0, 1, index($0, ":") - 1)); v = substr($0, index($0, ":") + 1)
        gsub(/^[ \t]+|[ \t]+$/, "", v); field = name
        if (name == "types") types = v
        else if (name == "uris") uris = v
        else if (name == "suites") suites = v
        else if (name == "components") comps = v
        else if (name == "enabled") enabled = v
        else if (name ~ /^(architectures|languages|targets)$/) field = "skip"
        else { field = "opt"; opts = opts $0 "\n" }
      }
      END { flush() }' "${deb822[@]}"; }
)

# The release's suites with main, from the entries that have them (one-line
# entries of one archive and options become one entry); a cdrom is no place
# to fetch sources from.
entry=$(awk -v rel="$codename" '
  BEGIN { RS = ""; FS = "\n" }
  {
    uris = suites = opts = ""; main = 0
    for (i = 1; i <= NF; i++) {
      name = substr($i, 1, index($i, ":") - 1); v = substr($i, index($i, ":") + 2)
      if (name == "URIs") { n = split(v, u, /[ \t]+/); for (j = 1; j <= n; j++) if (u[j] !~ /^cdrom:/ && u[j] != "") uris = uris (uris ? " " : "") u[j] }
      else if (name == "Suites") { n = split(v, s, /[ \t]+/); for (j = 1; j <= n; j++) if (s[j] == rel || s[j] == rel "-updates") suites = suites " " s[j] }
      else if (name == "Components") { n = split(v, c, /[ \t]+/); for (j = 1; j <= n; j++) if (c[j] == "main") main = 1 }
      else opts = opts "\n" $i
    }
    if (uris == "" || suites == "" || !main) next
    key = uris "|" opts
    if (!(key in found)) { found[key] = ++count; uri_of[count] = uris; opts_of[count] = opts }
    k = found[key]; n = split(suites, s, " ")
    for (j = 1; j <= n; j++) if (!((k, s[j]) in has)) { has[k, s[j]] = 1; suites_of[k] = suites_of[k] (suites_of[k] ? " " : "") s[j] }
  }
  END {
    for (k = 1; k <= count; k++)
      printf "%sTypes: deb-src\nURIs: %s\nSuites: %s\nComponents: main%s\n", (k > 1 ? "\n" : ""), uri_of[k], suites_of[k], opts_of[k]
  }' <<< "$entries")

if [ -z "$entry" ]; then
  echo "No deb entry for $codename with main in ${one_line[*]} ${deb822[*]}: add a deb-src" \
    "entry for adplug's source package (Debian's main) to apt yourself, then run this again." >&2
  exit 1
fi
mkdir -p "$(dirname "$out")"
printf '%s\n' "$entry" > "$out.tmp"
mv "$out.tmp" "$out"
echo "Adding to apt, for adplug's source package (the browser build compiles its OPL emulator):"
sed 's/^/    /' "$out"
echo "written to $out, made from this machine's deb entries; remove that file to undo it."

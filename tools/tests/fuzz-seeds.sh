#!/usr/bin/env bash
# Writes the fuzz targets' seed files: the real files of the built disk that
# each reader is given, and the smallest file each reader accepts. Run it after
# the disk's data changed, then commit the corpora.
#   tools/tests/fuzz-seeds.sh [BUILD-DIR]      (default: build)
# Of pictures of one shape only some are taken, to keep the corpora small.
set -euo pipefail
cd "$(dirname "$0")/../.."
disk=${1:-build}/disk
[ -f "$disk/game.dat" ] || { echo "no built disk in $disk (./setup.sh build)" >&2; exit 1; }

seed() { # corpus folder, disk files...
  local dir=$1; shift
  mkdir -p "$dir"
  for f in "$@"; do cp "$disk/$f" "$dir/$f"; done
}
# Bytes from a list of hexadecimal pairs and ranges "count*xx".
bytes() {
  local b n
  for b in "$@"; do
    if [[ $b == *'*'* ]]; then
      for ((n = 0; n < ${b%%\**}; n++)); do printf "\\x${b#*\*}"; done
    else
      printf "\\x$b"
    fi
  done
}

k=kelvo/fuzz/corpus
seed $k/map_fuzz level{1..5}.map
seed $k/sprite_set_fuzz kbullet.spr kcommon.spr kexplb.spr kfoe{1..5}{a,b}.spr
seed $k/sprite_list_fuzz sprites{1..5}.lst
seed $k/level_list_fuzz game.dat
# One column one page tall; one 1 x 1 sprite; one name; one level; ten scores.
bytes 01 00 0f 00 '30*00' >$k/map_fuzz/smallest.map
bytes 01 00 01 00 01 00 '13*00' >$k/sprite_set_fuzz/smallest.spr
printf '1 a' >$k/sprite_list_fuzz/smallest.lst
printf '1 a b c d e f' >$k/level_list_fuzz/smallest.dat
for i in {1..10}; do printf '%20s0\n' ''; done | head -c -1 >$k/high_score_file_fuzz/smallest.dat

a=azmel/fuzz/corpus
seed $a/picture azmel2.pic neon2.pic
seed $a/song azmel1.cmf azmel2.cmf azmel3.cmf
seed $a/award_database azmel_bp.dat  # the real database
# A 1 x 1 picture of four planes (header, then one byte a plane).
pcx_header() { # bits planes bytes-per-line
  bytes 0a 05 01 "$1" 00 00 00 00 00 00 00 00 '53*00' "$2" "$3" 00 '60*00'
}
pcx_header 01 04 01 >$a/picture/smallest.pic
bytes 00 00 00 00 >>$a/picture/smallest.pic
# The settings' seven lines, names empty.
printf '0\r\nn\r\nn\r\n\r\n\r\n\r\n\r\n' >$a/settings/smallest.ini
# The real database with every text made as short as can be: equal texts stay
# equal and different ones different, so that every question still has its
# answers. The years, separators and the empty-field mark stay as they are.
awk 'BEGIN { RS = "\r\n"; ORS = "\r\n"; digits = "abcdefghijklmnopqrstuvwxy" }
     function token(n,   t) { t = ""; do { t = substr(digits, n % 25 + 1, 1) t; n = int(n / 25) } while (n > 0); return t }
     (NR - 1) % 21 == 0 || (NR - 1) % 21 == 20 || $0 == "z" || $0 == "" { print; next }
     { if (!($0 in short)) short[$0] = token(count++); print short[$0] }' \
  "$disk/azmel_bp.dat" >$a/award_database/smallest.dat
# A song: the header, one instrument, and the end of the track at once.
cmf() {
  bytes 43 54 4d 46 01 01 28 00 38 00 c0 00 3c 00 00 00 00 00 00 00 01 '15*00' 01 00 78 00 '16*00' 00 ff 2f 00
}
cmf >$a/song/smallest.cmf

seed kits/fmdrv/fuzz/corpus azmel1.cmf azmel2.cmf azmel3.cmf
cmf >kits/fmdrv/fuzz/corpus/smallest.cmf
seed kits/snd/fuzz/corpus/wav_fuzz boom.wav laser.wav rumble.wav wooeep.wav
# One 8-bit sample at 8000 Hz.
bytes 52 49 46 46 25 00 00 00 57 41 56 45 66 6d 74 20 10 00 00 00 01 00 01 00 \
  40 1f 00 00 40 1f 00 00 01 00 08 00 64 61 74 61 01 00 00 00 80 >kits/snd/fuzz/corpus/wav_fuzz/smallest.wav
p=kits/gfx/fuzz/corpus/pcx_fuzz
# A level's tiles, two foregrounds, a whole screen and a picture of four planes.
seed $p back5.pcx fore2.pcx fore4.pcx obj.pcx azmel2.pic
# 1 x 1 pictures: 256 colours with the palette at the end, and 16 colours.
{ pcx_header 08 01 01; bytes 00 0c '768*00'; } >$p/smallest256.pcx
{ pcx_header 01 04 01; bytes 00 00 00 00; } >$p/smallest16.pcx

# The start menu's murvan calls, as murvan gets them from the shell.
t=murvan/fuzz/tail_corpus
n=0
sed -n "s/^ *murvan \\(.*\\)/\\1/p" "$disk/start.sh" | tr -d "'" | sort -u | while IFS= read -r line; do
  n=$((n + 1))
  printf '%s' "$line" >"$t/start_menu_$n"
done
# The screen file murvan keeps of the start menu's title screen, made on a
# terminal of its own.
rt=$(mktemp -d)
{ echo "murvan() { \"$disk/murvan\" \"\$@\"; }"; sed -n '/^titles() {/,/^}/p' "$disk/start.sh"; echo titles; } >"$rt/titles.sh"
XDG_RUNTIME_DIR=$rt script -qc "sh $rt/titles.sh" /dev/null </dev/null >/dev/null
# (Not the .spare file murvan keeps beside it.)
for f in "$rt"/murvan/tty-*; do
  [[ $f == *.spare ]] || cp "$f" murvan/fuzz/input_corpus/start_menu_shadow
done
rm -rf "$rt"
printf 'at 0 close\n' >platform/tests/fuzz/input_script_corpus/smallest.txt
du -ch kelvo/fuzz/corpus azmel/fuzz/corpus kits/*/fuzz/corpus murvan/fuzz platform/tests/fuzz | tail -n 1

#!/usr/bin/env bash
# Turns headless screenshots of the 320 x 200 modes into the 640 x 480 picture
# the window shows (4:3, two steps): column x comes from x / 2, row y from
# y * 200 / 480, as the platform's scaler maps them. 640 x 480 shots are left
# as they are.   usage: tools/screenshots/screenshots-4x3.sh FILE.png ...   (ImageMagick)
set -euo pipefail
for f in "$@"; do
  size=$(identify -format '%wx%h' "$f")
  [ "$size" = 320x200 ] || continue
  convert \( "$f" -sample 640x480! \) \( "$f" -sample 640x200! \) \
    -fx 'v.p{i,floor(j*200/480)}' -strip "$f.tmp.png"
  mv "$f.tmp.png" "$f"
done

# Shared by the install and package tests: runs a program headless with a
# script that takes one screenshot, from a folder that holds no data.
# run_headless PROGRAM SHOT_NAME SECONDS OUT_FOLDER [ARGS...]
run_headless() {
  local program=$1 shot=$2 at=$3 out=$4; shift 4
  mkdir -p "$out/cwd"
  printf 'at %s shot %s\n' "$at" "$shot" > "$out/script"
  (cd "$out/cwd" && VPC_HEADLESS=1 VPC_INPUT="$out/script" VPC_SHOTS="$out" \
     VPC_LIMIT=$((${at%.*} + 3)) "$program" "$@" > "$out/output" 2>&1)
}

# same_shot NAME REFERENCE_FOLDER FOLDER: the two runs showed the same frame.
same_shot() {
  [ -s "$3/$1" ] || { echo "FAIL: no screenshot $3/$1; output:"; cat "$3/output"; return 1; }
  cmp -s "$2/$1" "$3/$1" || { echo "FAIL: $3/$1 differs from the built disk's"; return 1; }
}

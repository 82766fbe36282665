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

# installed_programs_run DISK GAMES BIN DATA WORK: the installed programs, the
# games from GAMES and the utilities from BIN, each started from a folder without
# data, show the same frames as the built disk's in DISK; murvan plays a tone
# (from the speaker module beside it).
installed_programs_run() {
  local disk=$1 games=$2 bin=$3 data=$4 work=$5
  run_headless "$disk/kelvo" title.png 2.0 "$work/ref-kelvo"
  run_headless "$games/kelvo" title.png 2.0 "$work/kelvo"
  same_shot title.png "$work/ref-kelvo" "$work/kelvo" || return 1
  run_headless "$disk/azmel" title.png 3.0 "$work/ref-azmel"
  run_headless "$games/azmel" title.png 3.0 "$work/azmel" \
    || { echo "FAIL: azmel ended with $?: $(cat "$work/azmel/output")"; return 1; }
  same_shot title.png "$work/ref-azmel" "$work/azmel" || return 1
  run_headless "$disk/picshow" pic.png 1.0 "$work/ref-picshow" 1 "$disk/neon2.pic"
  run_headless "$bin/picshow" pic.png 1.0 "$work/picshow" 1 "$data/neon2.pic"
  same_shot pic.png "$work/ref-picshow" "$work/picshow" || return 1
  (cd "$work" && VPC_HEADLESS=1 VPC_AUDIO="$work/murvan.wav" "$bin/murvan" SOUND 440, .2 < /dev/null > "$work/murvan.out" 2>&1) \
    || { echo "FAIL: murvan SOUND: $(cat "$work/murvan.out")"; return 1; }
  [ "$(stat -c %s "$work/murvan.wav" 2>/dev/null || echo 0)" -gt 10000 ] || { echo "FAIL: murvan played no tone"; return 1; }
}

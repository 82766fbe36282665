#!/bin/bash
# murvan against tput in a real terminal: a private tmux server (80 x 25)
# runs a script that calls them in turn, as a user's script would, and times
# each call with the shell's clock. tmux answers the cursor query itself.
#
#   murvan/bench/tmux_bench.sh [MURVAN [RUNS]]
#
# MURVAN defaults to build/disk/murvan; MURVAN_BENCH_BEFORE=/path/to/murvan
# adds another build, in turn with the others, each with its own shadow folder.
set -eu
murvan=$(realpath "${1:-build/disk/murvan}")
runs=${2:-200}
before=${MURVAN_BENCH_BEFORE:-}
[ -n "$before" ] && before=$(realpath "$before")
command -v tmux > /dev/null || { echo "tmux_bench: tmux is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'tmux -S "$work/sock" kill-server 2> /dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/now" "$work/before"

cat > "$work/run.sh" << EOF
export TERM=\${TERM:-tmux-256color}
tput=\$(command -v tput)
for ((i = 0; i < $runs; i++)); do
  t0=\$EPOCHREALTIME; "\$tput" setaf 1; t1=\$EPOCHREALTIME
  XDG_RUNTIME_DIR=$work/now "$murvan" PRINT '"x"'; t2=\$EPOCHREALTIME
  XDG_RUNTIME_DIR=$work/now "$murvan" LOCATE 5,10; t3=\$EPOCHREALTIME
  echo "tput \$t0 \$t1" >> $work/times
  echo "murvan_PRINT \$t1 \$t2" >> $work/times
  echo "murvan_LOCATE \$t2 \$t3" >> $work/times
  if [ -n "$before" ]; then
    t0=\$EPOCHREALTIME; XDG_RUNTIME_DIR=$work/before "$before" PRINT '"x"'; t1=\$EPOCHREALTIME
    XDG_RUNTIME_DIR=$work/before "$before" LOCATE 5,10; t2=\$EPOCHREALTIME
    echo "before_PRINT \$t0 \$t1" >> $work/times
    echo "before_LOCATE \$t1 \$t2" >> $work/times
  fi
done
echo done > $work/done
EOF

tmux -S "$work/sock" -f /dev/null new-session -d -x 80 -y 25 "bash $work/run.sh"
while [ ! -e "$work/done" ]; do sleep 0.2; done

awk '{ printf "%s %.0f\n", $1, ($3 - $2) * 1e6 }' "$work/times" | sort -k1,1 -k2,2n |
  awk '{ v[$1, ++n[$1]] = $2 }
       END {
         t = v["tput", int((n["tput"] + 1) / 2)]
         for (k in n) {
           m = v[k, int((n[k] + 1) / 2)]
           printf "%-14s median %6.0f us  ratio to tput %.2f  (%d runs)\n", k, m, m / t, n[k]
         }
       }' | sort

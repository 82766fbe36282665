# Helpers of the start menu's tmux tests, sourced after $sock and $work are set.
# Every wait polls for a condition until a clock deadline far beyond what a busy
# machine needs; none sleeps a fixed time.

limit=60
# Runs a command and then says how it ended, MENU-EXIT=code or MENU-SIGNAL=number,
# keeping the pane open. Started with exec, the pane's process is this one and
# the menu script its child. (A shell's $? cannot tell exit 130 from Ctrl-C.)
ended_how="$work/ended-how.pl"
cat >"$ended_how" <<'PERL'
system { $ARGV[0] } @ARGV;
my $s = $?;
print $s & 127 ? "MENU-SIGNAL=" . ($s & 127) . "\n" : "MENU-EXIT=" . ($s >> 8) . "\n";
sleep 60;
PERL
screen() { tmux -L "$sock" capture-pane -p -t menu; }
wait_for() { # text
  local end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "FAIL: '$1' did not appear; the screen was:"; screen; exit 1
}
# True when the menu script's child is the murvan command given and the
# terminal is in raw mode (murvan sets it once it waits for its key).
murvan_waits() { # command
  local pane tty script
  pane=$(tmux -L "$sock" list-panes -t menu -F '#{pane_pid}')
  tty=$(tmux -L "$sock" list-panes -t menu -F '#{pane_tty}')
  script=$(pgrep -P "$pane" | head -n 1)
  [ -n "$script" ] && ps -o args= --ppid "$script" | grep -q "murvan $1" &&
    stty -F "$tty" -a | grep -q -- '-icanon'
}
# Waits until the menu script is back in its menu, i.e. the program it started
# has ended and murvan WINDMENU reads the keys (keys typed while the titles are
# still being drawn are not the menu's).
wait_menu() {
  local end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    murvan_waits WINDMENU && screen | grep -qF "Picture show" && return 0
    sleep 0.1
  done
  echo "FAIL: the menu did not come back; the screen was:"; screen; exit 1
}
# Waits until murvan PAUSE waits for its key.
wait_pause() {
  local end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    murvan_waits PAUSE && return 0
    sleep 0.1
  done
  echo "FAIL: nothing waited for a key; the screen was:"; screen; exit 1
}

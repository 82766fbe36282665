# Helpers of the start menu's tmux tests, sourced after $sock and $work are set.
# Every wait polls for a condition with a generous bound; none sleeps a fixed time.

screen() { tmux -L "$sock" capture-pane -p -t menu; }
wait_for() { # text, seconds
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "FAIL: '$1' did not appear; the screen was:"; screen; exit 1
}
# Waits until the menu script is back in its menu, i.e. the program it started
# has ended and murvan WINDMENU reads the keys (keys typed while the titles are
# still being drawn are not the menu's).
wait_menu() {
  local i pane tty script
  pane=$(tmux -L "$sock" list-panes -t menu -F '#{pane_pid}')
  tty=$(tmux -L "$sock" list-panes -t menu -F '#{pane_tty}')
  for ((i = 0; i < 300; i++)); do
    script=$(pgrep -P "$pane" | head -n 1)
    # murvan puts the terminal in raw mode once it waits for its key.
    if [ -n "$script" ] && ps -o args= --ppid "$script" | grep -q 'murvan WINDMENU' &&
       screen | grep -qF "Picture show" && stty -F "$tty" -a | grep -q -- '-icanon'; then
      return 0
    fi
    sleep 0.1
  done
  echo "FAIL: the menu did not come back; the screen was:"; screen; exit 1
}
# Waits until murvan PAUSE waits for its key.
wait_pause() {
  local i pane tty script
  pane=$(tmux -L "$sock" list-panes -t menu -F '#{pane_pid}')
  tty=$(tmux -L "$sock" list-panes -t menu -F '#{pane_tty}')
  for ((i = 0; i < 300; i++)); do
    script=$(pgrep -P "$pane" | head -n 1)
    if [ -n "$script" ] && ps -o args= --ppid "$script" | grep -q 'murvan PAUSE' &&
       stty -F "$tty" -a | grep -q -- '-icanon'; then
      return 0
    fi
    sleep 0.1
  done
  echo "FAIL: nothing waited for a key; the screen was:"; screen; exit 1
}

# Shell helpers for checks in a real terminal: a program in a tmux pane of a
# server of its own, keys typed into it and its screen read back. Sourced by
# the terminal checks (tests/terminal/signal_check.sh and
# programs/matchchart/terminal_check.sh); each start gets a fresh server, so
# that no start meets a server still shutting down.
#
#   tmux_available                  true when tmux is installed
#   tmux_begin                      a work folder ($work) for one check
#   tmux_start WIDTH HEIGHT COMMAND a fresh WIDTH x HEIGHT pane running COMMAND
#                                   (a shell command line), the status line off
#   t ARGS...                       tmux on the current server
#   screen                          the pane's text now
#   wait_for TEXT / wait_gone TEXT  until the pane shows / no longer shows TEXT
#   wait_file FILE                  until FILE exists and is not empty
#   keys KEYS... / type_line TEXT   send-keys; TEXT typed literally, then Enter
#   fail MESSAGE                    prints MESSAGE and the pane, cleans up, exit 1
#   tmux_end                        stops the server and removes $work
# The caller may set fail_label (shown with FAILED) before failing.
# Every wait gives up after 10 seconds with fail.

tmux_available() { command -v tmux >/dev/null 2>&1; }

tmux_begin() {
  work=$(mktemp -d)
  tmux_runs=0
  socket="$work/tmux.0"
  session=check
  fail_label=
}

t() { tmux -S "$socket" "$@"; }

tmux_start() {
  t kill-server 2>/dev/null
  tmux_runs=$((tmux_runs + 1))
  socket="$work/tmux.$tmux_runs"
  # The status line is off from the first moment, so the program sees the
  # whole pane when it measures the terminal at start.
  printf 'set -g status off\n' > "$work/tmux.conf"
  t -f "$work/tmux.conf" new-session -d -s "$session" -x "$1" -y "$2" "$3" ||
    fail "tmux could not start"
}

screen() { t capture-pane -p -t "$session"; }

tmux_end() {
  t kill-server 2>/dev/null
  rm -rf "$work"
}

fail() {
  echo "FAILED${fail_label:+ ($fail_label)}: $*"
  echo "--- screen:"
  screen 2>/dev/null
  tmux_end
  exit 1
}

# tmux_wait CONDITION DESCRIPTION: CONDITION (a command) until it holds
tmux_wait() {
  tmux_i=0
  while [ $tmux_i -lt 100 ]; do
    if eval "$1"; then return 0; fi
    sleep 0.1
    tmux_i=$((tmux_i + 1))
  done
  fail "$2"
}

wait_for() { tmux_what=$1; tmux_wait 'screen | grep -qF -- "$tmux_what"' "the screen never showed: $1"; }
wait_gone() { tmux_what=$1; tmux_wait '! screen | grep -qF -- "$tmux_what"' "the screen kept showing: $1"; }
wait_file() { tmux_what=$1; tmux_wait '[ -s "$tmux_what" ]' "no file $1"; }

keys() { t send-keys -t "$session" "$@"; }
type_line() { keys -l "$1"; keys Enter; }

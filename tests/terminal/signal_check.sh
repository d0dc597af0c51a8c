#!/bin/sh
# Ends a full-screen program in a real 80 x 25 terminal (a tmux pane) while it
# waits at a question, by Ctrl-C typed in the pane or by a signal sent with
# kill to its pid, and checks that the terminal is given back: the pane is on
# its main screen again, the cursor is visible, and stty -a run in that pane
# after the program shows echo and icanon on, with every setting as before.
# Usage: signal_check.sh PROGRAM ctrl-c|sigterm|sighup
# Exits 77 (a skip) when tmux is missing.
program=$1
how=$2
case "$how" in
  ctrl-c) signal_number=2 ;;
  sigterm) signal_number=15 ;;
  sighup) signal_number=1 ;;
  *) echo "unknown way to end the program: $how"; exit 2 ;;
esac
case "$program" in
  /*) ;;
  *) program="$(pwd)/$program" ;;
esac
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: the terminal check is skipped"
  exit 77
fi

work=$(mktemp -d)
socket="$work/tmux"
session=check
t() { tmux -S "$socket" "$@"; }
finish() {
  t kill-server 2>/dev/null
  rm -rf "$work"
}
fail() {
  echo "FAILED ($how): $*"
  echo "--- pane:"
  t capture-pane -p -t "$session" 2>/dev/null
  finish
  exit 1
}
pane() { t display-message -p -t "$session" "$1"; }
# wait_for TEXT: until the pane shows TEXT (10 seconds at most)
wait_for() {
  i=0
  while [ $i -lt 100 ]; do
    if t capture-pane -p -t "$session" | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
    i=$((i + 1))
  done
  fail "the pane never showed: $1"
}

# The status line is off from the start, so the program sees all 25 rows at
# once. The shell in the pane notes the terminal settings, runs the program
# under its own pid (written to a file, for kill), notes its exit status and
# the settings after it, and stays. It ignores SIGINT itself, so that a Ctrl-C
# ends only the program.
printf 'set -g status off\n' > "$work/tmux.conf"
cat > "$work/pane.sh" <<EOF
trap : INT
cd '$work'
stty -g > settings.before
stty -a > stty.before
sh -c 'echo \$\$ > pid; exec "\$0"' '$program'
echo \$? > status
stty -g > settings.after
stty -a > stty.after
echo TERMINAL-BACK
exec sleep 120
EOF
t -f "$work/tmux.conf" new-session -d -s "$session" -x 80 -y 25 "sh '$work/pane.sh'" ||
  fail "tmux could not start"

# A question, with part of an answer typed.
wait_for "SELECT YOUR HARDWARE CONFIGURATION"
t send-keys -t "$session" -l 1
t send-keys -t "$session" Enter
wait_for "WHAT IS THE CHARACTERISTIC IMPEDANCE (IN OHMS)?"
t send-keys -t "$session" -l 5
wait_for "(IN OHMS)? 5"
[ -s "$work/pid" ] || fail "the program's pid was not noted"
pid=$(cat "$work/pid")
shown_on=$(pane '#{alternate_on}')

case "$how" in
  ctrl-c) t send-keys -t "$session" C-c ;;
  sigterm) kill -TERM "$pid" ;;
  sighup) kill -HUP "$pid" ;;
esac

i=0
while [ ! -s "$work/status" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$work/status" ] || fail "the program did not end"
wait_for TERMINAL-BACK

status=$(cat "$work/status")
[ "$status" = $((128 + signal_number)) ] ||
  fail "exit status $status, not the end by signal $signal_number ($((128 + signal_number)))"
[ "$(pane '#{alternate_on}')" = 0 ] ||
  fail "the pane is still on the alternate screen (it was $shown_on while the program ran)"
[ "$(pane '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden"
if t capture-pane -p -t "$session" | grep -qF "CHARACTERISTIC IMPEDANCE"; then
  fail "the program's screen is still shown"
fi
for flag in echo icanon; do
  tr ' ' '\n' < "$work/stty.after" | grep -qx "$flag" ||
    fail "stty -a after the program does not show $flag on: $(cat "$work/stty.after")"
done
cmp -s "$work/settings.before" "$work/settings.after" ||
  fail "the terminal settings differ from those before the program:
before: $(cat "$work/stty.before")
after:  $(cat "$work/stty.after")"

finish
echo "terminal restored after $how (alternate screen while running: $shown_on)"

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
. "$(dirname "$0")/tmux.sh"
if ! tmux_available; then
  echo "tmux is not installed: the terminal check is skipped"
  exit 77
fi

tmux_begin
fail_label=$how
pane() { t display-message -p -t "$session" "$1"; }

# The shell in the pane notes the terminal settings, runs the program
# under its own pid (written to a file, for kill), notes its exit status and
# the settings after it, and stays. It ignores SIGINT itself, so that a Ctrl-C
# ends only the program.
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
tmux_start 80 25 "sh '$work/pane.sh'"

# A question, with part of an answer typed.
wait_for "SELECT YOUR HARDWARE CONFIGURATION"
type_line 1
wait_for "WHAT IS THE CHARACTERISTIC IMPEDANCE (IN OHMS)?"
keys -l 5
wait_for "(IN OHMS)? 5"
[ -s "$work/pid" ] || fail "the program's pid was not noted"
pid=$(cat "$work/pid")
shown_on=$(pane '#{alternate_on}')

case "$how" in
  ctrl-c) keys C-c ;;
  sigterm) kill -TERM "$pid" ;;
  sighup) kill -HUP "$pid" ;;
esac

tmux_wait '[ -s "$work/status" ]' "the program did not end"
wait_for TERMINAL-BACK

status=$(cat "$work/status")
[ "$status" = $((128 + signal_number)) ] ||
  fail "exit status $status, not the end by signal $signal_number ($((128 + signal_number)))"
[ "$(pane '#{alternate_on}')" = 0 ] ||
  fail "the pane is still on the alternate screen (it was $shown_on while the program ran)"
[ "$(pane '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden"
if screen | grep -qF "CHARACTERISTIC IMPEDANCE"; then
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

tmux_end
echo "terminal restored after $how (alternate screen while running: $shown_on)"

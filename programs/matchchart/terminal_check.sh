#!/bin/sh
# The terminal front end in a real 80 x 25 terminal under tmux: a load is
# typed with send-keys (Backspace included), the screen is compared with the
# expected one, and after the program ends (normally, by Ctrl-C, and on a
# terminal too small) the terminal must be as it was: same stty settings,
# the program's screen gone, and the design record of the network kept shown
# in its place. In display mode 2 a plot must show as braille cells with the
# chart's labels as text, and Ctrl-P must write a dump while the plot goes on
# waiting. A terminal that cannot move the cursor (TERM=dumb) is refused with
# a hint at headless runs; Ctrl-\ ends the program like SIGTERM; a terminal
# that goes away without a hangup ends it within a second. Exits 77 (a skip)
# when tmux is missing.
program=$1
. "$(dirname "$0")/../../tests/terminal/tmux.sh"
if ! tmux_available; then
  echo "tmux is not installed: the real-terminal check of matchchart is skipped"
  exit 77
fi
tmux_begin
session=matchchart

# start WIDTH HEIGHT [ENV]: the program in a fresh pane (with the
# environment settings ENV, such as LC_ALL=C.UTF-8), with the terminal
# settings saved before and after and its exit status; the shell around it
# catches SIGINT so that a Ctrl-C ends only the program.
start() {
  rm -f "$work"/before "$work"/after "$work"/status
  tmux_start "$1" "$2" \
    "trap : INT; cd '$work'; stty -g > before; env $3 '$program'; echo \$? > status; stty -g > after; echo TERMINAL-BACK; sleep 60"
}
# The pane with every braille character (U+2800 ... U+28FF) shown as "#".
braille_as_hash() {
  screen | LC_ALL=C sed 's/\xe2[\xa0-\xa3][\x80-\xbf]/#/g'
}
wait_end() {
  tmux_wait '[ -s "$work/status" ]' "the program did not end"
  wait_for TERMINAL-BACK
}
check_restored() {
  cmp -s "$work/before" "$work/after" || fail "the terminal settings were not restored"
  if screen | grep -qF -- "$1"; then
    fail "the program's screen is still shown after its end"
  fi
}

# Display mode 2, one load of 50 ohms at 10 MHz, plotted: returns once the
# plot's note is gone and the chart waits for its key.
plot_one_load() {
  wait_for "SELECT YOUR HARDWARE CONFIGURATION"
  type_line 2
  wait_for "INPUT D OR S?"
  type_line D
  wait_for "WHAT IS THE CHARACTERISTIC IMPEDANCE (IN OHMS)?"
  type_line 50
  wait_for "HOW MANY FREQUENCIES (1-10)?"
  type_line 1
  wait_for "IN MHZ?"
  type_line 10
  wait_for "OF LOAD AT  10 MHZ?"
  type_line "50,0"
  wait_for "ARE YOU SATISFIED"
  type_line Y
  wait_for "PRINT LOAD VALUES ON PRINTER (Y=YES)?"
  type_line N
  wait_for "PLOT LOAD IMPEDANCE (Y=YES)?"
  type_line Y
  wait_for "<PRT SCN> FOR SCREEN DUMP TO PRINTER OR ANY KEY TO CONTINUE"
  wait_gone "<PRT SCN>"
}

start 80 25
wait_for "SELECT YOUR HARDWARE CONFIGURATION"
type_line 1
wait_for "WHAT IS THE CHARACTERISTIC IMPEDANCE (IN OHMS)?"
type_line 50
wait_for "HOW MANY FREQUENCIES (1-10)?"
type_line 2
wait_for "IN MHZ?"
type_line 10
wait_for "OF LOAD AT  10 MHZ?"
keys -l "50,09"
keys BSpace
keys Enter
wait_for "INPUT FREQUENCY 2 IN MHZ?"
type_line 20
wait_for "OF LOAD AT  20 MHZ?"
type_line "25,-10"
wait_for "ARE YOU SATISFIED"

printf '%s\n' \
  "" \
  "     THESE WERE YOUR LOAD IMPEDANCE INPUTS:" \
  "" \
  "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)" \
  "" \
  "       10.000          50.000           0.000" \
  "       20.000          25.000         -10.000" \
  "" "" "" "" "" "" "" "" "" "" \
  "ARE YOU SATISFIED (Y=YES)?" \
  "" "" "" "" "" "" "" > "$work/expected"
screen | sed 's/ *$//' > "$work/shown"
while [ "$(wc -l < "$work/shown")" -lt 25 ]; do echo >> "$work/shown"; done
if ! cmp -s "$work/expected" "$work/shown"; then
  diff "$work/expected" "$work/shown"
  fail "the load table screen differs"
fi

type_line Y
wait_for "PRINT LOAD VALUES ON PRINTER (Y=YES)?"
type_line N
wait_for "WHAT IS YOUR CHOICE (1-15)?"
type_line 14
wait_for "WANT TO RUN ANOTHER ONE?"
type_line N
wait_end
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status") after GOOD-BY"
check_restored "WANT TO RUN ANOTHER ONE"
# The network kept so far stays in the scroll-back, as the record has it.
t capture-pane -p -t "$session" | sed 's/ *$//' > "$work/shown"
for line in "LOAD" "       10.000          50.000           0.000" \
  "       20.000          25.000         -10.000" "END OF DESIGN, 0 SECTIONS KEPT"; do
  grep -qxF -- "$line" "$work/shown" || fail "the design record is not shown after the end: $line"
done
grep -qE '^MATCHCHART DESIGN, .*, Z0 = 50 OHMS$' "$work/shown" ||
  fail "the design record's header is not shown after the end"

# Display mode 2: the load plotted on the chart. Once the note is gone and
# the plot waits for its key, the chart's lines stand as braille cells and
# its labels as text; blanking the braille (and "_", which a stretch of
# circle can form by chance) leaves the labels alone, each in its cell.
start 80 25 LC_ALL=C.UTF-8
plot_one_load
braille_as_hash > "$work/chart"
[ "$(tr -cd '#' < "$work/chart" | wc -c)" -ge 300 ] || fail "the chart is not shown as braille cells"
printf '%s\n' "" "" "" "" \
  "                 .4" \
  "" "" "" "" "" "" "" \
  "           0                                                         o" \
  "                     .2       .5        1        2        5" \
  "" "" "" "" "" "" "" \
  "                 -.4" \
  "" "" "" > "$work/expected"
tr '#_' '  ' < "$work/chart" | sed 's/ *$//' > "$work/shown"
while [ "$(wc -l < "$work/shown")" -lt 25 ]; do echo >> "$work/shown"; done
if ! cmp -s "$work/expected" "$work/shown"; then
  diff "$work/expected" "$work/shown"
  fail "the chart's labels are not where they belong"
fi
# Ctrl-P writes a dump and the plot goes on waiting; Enter ends the plot.
keys C-p
wait_file "$work/MATCHCHART-001.png"
sleep 0.3
braille_as_hash > "$work/chart-after-dump"
cmp -s "$work/chart" "$work/chart-after-dump" || fail "the plot did not go on waiting after Ctrl-P"
keys Enter
wait_for "WHAT IS YOUR CHOICE (1-15)?"
[ "$(braille_as_hash | tr -cd '#' | wc -c)" -eq 0 ] || fail "braille cells left on the section menu"
type_line 14
wait_for "WANT TO RUN ANOTHER ONE?"
type_line N
wait_end
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status") after GOOD-BY in display mode 2"
check_restored "WANT TO RUN ANOTHER ONE"

# Ctrl-C at a question ends the program by its signal, the terminal restored.
start 80 25
wait_for "SELECT YOUR HARDWARE CONFIGURATION"
keys C-c
wait_end
[ "$(cat "$work/status")" = 130 ] || fail "exit status $(cat "$work/status") after Ctrl-C"
check_restored "SELECT YOUR HARDWARE"

# Ctrl-C in the middle of a design: the network kept so far (here the load
# and one kept section) is shown once the terminal is restored.
start 80 25
wait_for "SELECT YOUR HARDWARE CONFIGURATION"
type_line 1
wait_for "WHAT IS THE CHARACTERISTIC IMPEDANCE (IN OHMS)?"
type_line 50
wait_for "HOW MANY FREQUENCIES (1-10)?"
type_line 1
wait_for "IN MHZ?"
type_line 10
wait_for "OF LOAD AT  10 MHZ?"
type_line "50,0"
wait_for "ARE YOU SATISFIED"
type_line Y
wait_for "PRINT LOAD VALUES ON PRINTER (Y=YES)?"
type_line N
wait_for "WHAT IS YOUR CHOICE (1-15)?"
type_line 12
wait_for "WHAT VALUE OF R?"
type_line 10
wait_for "1 --> GOOD VALUE"
type_line 1
wait_for "WHAT IS YOUR CHOICE (1-15)?"
keys C-c
wait_end
[ "$(cat "$work/status")" = 130 ] || fail "exit status $(cat "$work/status") after Ctrl-C in a design"
check_restored "CHOOSE TYPE OF MATCHING SECTION"
screen | sed 's/ *$//' > "$work/shown"
for line in "SECTION 1 KEPT: SERIES RESISTOR, R = 10 OHMS" \
  "       10.000          60.000           0.000"; do
  grep -qxF -- "$line" "$work/shown" || fail "the network kept is not shown after Ctrl-C: $line"
done
grep -qF "END OF DESIGN" "$work/shown" && fail "a design ended by Ctrl-C is shown as complete"
grep -qxF "SECTION 1 KEPT: SERIES RESISTOR, R = 10 OHMS" "$work/MATCHCHART.LOG" ||
  fail "the kept section is not in MATCHCHART.LOG after Ctrl-C"

# Ctrl-\ (SIGQUIT) ends the program like SIGTERM: the terminal restored.
start 80 25
wait_for "SELECT YOUR HARDWARE CONFIGURATION"
keys 'C-\'
wait_end
[ "$(cat "$work/status")" = 131 ] || fail "exit status $(cat "$work/status") after Ctrl-\\"
check_restored "SELECT YOUR HARDWARE"

# A terminal that cannot move the cursor or clear the screen is refused, with
# the way to run without a terminal.
start 80 25 TERM=dumb
wait_end
[ "$(cat "$work/status")" = 1 ] || fail "exit status $(cat "$work/status") with TERM=dumb"
t capture-pane -p -t "$session" | grep -qF "it cannot move the cursor or clear the screen" ||
  fail "no message about a terminal that cannot move the cursor"
t capture-pane -p -t "$session" | grep -qF "matchchart < script" ||
  fail "no hint at running without a terminal"
cmp -s "$work/before" "$work/after" || fail "the terminal settings changed with TERM=dumb"

# Started under setsid, the program gets no hangup when its terminal goes
# away; the tmux server is killed with it waiting at a question, and within a
# second no process is left (a zombie has ended; it only waits for a parent).
rm -f "$work/pid"
tmux_start 80 25 "cd '$work'; setsid sh -c 'echo \$\$ > pid; exec \"\$0\"' '$program'; sleep 60"
wait_for "SELECT YOUR HARDWARE CONFIGURATION"
pid=$(cat "$work/pid")
t kill-server
i=0
while [ $i -lt 10 ]; do
  state=$(ps -o stat= -p "$pid" 2>/dev/null)
  case $state in "" | Z*) break ;; esac
  sleep 0.1
  i=$((i + 1))
done
case $state in "" | Z*) ;; *) kill "$pid"; fail "matchchart (state $state) still runs a second after its terminal went away" ;; esac

# A locale whose character set is not UTF-8 (LC_ALL=C): the program takes a
# UTF-8 one for its characters, and the plot still shows as braille cells.
start 80 25 "LC_ALL=C LANG="
plot_one_load
[ "$(braille_as_hash | tr -cd '#' | wc -c)" -ge 300 ] || fail "no braille cells with LC_ALL=C"
keys Enter
wait_for "WHAT IS YOUR CHOICE (1-15)?"
type_line 14
wait_for "WANT TO RUN ANOTHER ONE?"
type_line N
wait_end
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status") with LC_ALL=C"

# A terminal smaller than 80 x 25 is refused before anything else.
start 79 25
wait_end
[ "$(cat "$work/status")" = 1 ] || fail "exit status $(cat "$work/status") on a 79 x 25 terminal"
screen | grep -qF "at least 80 columns and 25 rows" ||
  fail "no message about the terminal size"
cmp -s "$work/before" "$work/after" || fail "the terminal settings changed on a small terminal"

tmux_end
echo "the terminal check of matchchart passed"

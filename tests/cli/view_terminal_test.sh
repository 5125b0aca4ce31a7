#!/usr/bin/env bash
# hexlume view and the terminal it is given (tmux): input that ends closes the
# viewer with a message and a failing status, a terminal that cannot move its
# cursor is refused, the notice for a small terminal fits it, and a long
# search says how far it has got.
source "$(dirname "$0")/tmux.sh"

data=$(make_file data.bin 'some bytes to view')

# exit_line: waits (up to ten seconds) for the shell's line after the
# command, "exit=N".
exit_line() {
  for _ in $(seq 100); do
    screen | grep -qE '^exit=' && break
    sleep 0.1
  done
  screen | grep -E '^exit='
}

finished='; echo "exit=$?"'

start_view 80 40 "TERM=screen '$hexlume' view '$data' </dev/null $finished"
result=$(exit_line)
[ -n "$result" ] || fail "the viewer kept running after its input ended"
expect_equal "the end of input is a failure" "$result" "exit=1"
screen | grep -q "hexlume view: the terminal's input ended" ||
  fail "the end of input gives no message: $(screen)"

start_view 80 40 "TERM=dumb '$hexlume' view '$data' $finished"
wait_for "TERM=dumb is refused" "^exit=1$"
screen | grep -q "TERM=dumb cannot move its cursor" ||
  fail "the refusal does not say what is missing: $(screen)"

start_view 20 10 "TERM=screen '$hexlume' view '$data'"
wait_for "a small terminal is told the size needed" "80x40"
screen | awk 'length($0) > 20 { bad = 1 } END { exit bad }' || fail "the notice is wider than 20 columns"
term resize-window -t "$view" -x 12 -y 2
wait_for "a tiny terminal is told the size in short" "^80x40 needed"
keys C-q

# 4 GB of zeros, not yet read, take the search a while; what it has read shows.
truncate -s 4000000000 "$scratch/zeros.bin"
start_view 80 40 "TERM=screen '$hexlume' view '$scratch/zeros.bin'"
wait_for "the large file opens" "^4000000000 "
keys BTab BTab
type_text NOT-THERE
keys Enter
wait_for "the search shows how far it has read" "^Searching\.\.\. [0-9]+% of the file"

finish

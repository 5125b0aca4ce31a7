#!/usr/bin/env bash
# hexlume view keeps the habits of less, vim and xxd users (tmux, 80x40): q
# and Esc Esc quit while a single Esc and an Alt+key do not, / goes to the
# search field, the keys go back to the dump after a search or a jump, Ctrl-Z
# suspends and fg restores the screen, a second Tab lists the names that
# complete a path, the wheel scrolls and a click focuses, and the keys listed
# on the screen, by --help and in the README are the same.
source "$(dirname "$0")/tmux.sh"

# 2000 bytes of letters with "NE" at 1500.
data="$scratch/data.bin"
awk 'BEGIN { for (i = 0; i < 2000; i++) printf "%c", 97 + i % 7 }' >"$data"
printf NE | dd of="$data" bs=1 seek=1500 conv=notrunc status=none
opened="^ +0   61 62 63 64 65 66 67 61"
viewing_hint="b w l f d type"
view_data() { start_view 80 40 "TERM=screen '$hexlume' view '$data'; echo \"exit=\$?\""; }

# Quitting. An Alt+key arrives as Esc and the key at once: it is neither.
view_data
wait_for "the file opens" "$opened"
keys M-u
keys w
wait_for "after an Alt+key the viewer still takes keys" "<Word"
screen | grep -q '\[x\] Unsigned' && fail "Alt+u was taken as u"
keys Escape
wait_for "a single Esc says how to quit" "Esc again to quit"
keys l
wait_for "a single Esc leaves the viewer running" "<Long"
keys Escape Escape
wait_for "Esc Esc quits" "^exit=0"

view_data
wait_for "the file opens" "$opened"
keys BTab BTab
type_text q
wait_for "q is typed into a focused text field" '\[Search\] +\[q +\]'
keys Escape
wait_for "Esc gives the keys back to the viewer" "$viewing_hint"
keys q
wait_for "q with no text field focused quits" "^exit=0"

# / puts the focus in the search field; after the search the keys are the viewer's.
view_data
wait_for "the file opens" "$opened"
keys /
type_text NE
keys Enter
wait_for "/, a pattern and Enter search" "^ +1500   "
keys w
wait_for "after a search the next key is the viewer's" "<Word"
screen | grep -qE '\[Search\] +\[NE +\]' || fail "the key after the search changed the pattern"
keys BTab BTab BTab BTab BTab
type_text 1024
keys Enter
wait_for "the jump goes to the number typed" "^ +1024  "
keys d
wait_for "after a jump the next key is the viewer's" "<Double"
screen | grep -qE 'Jump \[1024 +\]' || fail "the key after the jump changed the jump field"

# The mouse, as the terminal reports it (X10 encoding, each number plus 32):
# the wheel moves by rows; a click on the jump field focuses it.
mouse() { keys -H 1b 5b 4d "$(printf '%x' $((32 + $1)))" "$(printf '%x' $((33 + $2)))" \
  "$(printf '%x' $((33 + $3)))"; }
# wait_top NAME OFFSET: polls for up to 10 s for the canvas's first row to be OFFSET's.
wait_top() {
  for _ in $(seq 100); do
    [[ $(screen | sed -n 3p) =~ ^\ +$2\ \  ]] && return 0
    sleep 0.1
  done
  fail "$1: the first row is $(screen | sed -n 3p)"
  exit 1
}
view_data
wait_top "the file opens" 0
mouse 65 10 10
wait_top "the wheel scrolls down three rows" 48
mouse 64 10 10
wait_top "the wheel scrolls back up" 0
jump_line=$(screen | grep -n '^Jump \[' | cut -d: -f1)
mouse 0 7 $((jump_line - 1))
mouse 3 7 $((jump_line - 1))
type_text 1200
keys Enter
wait_top "a click on the jump field focuses it" 1200

# Ctrl-Z and fg in a shell with job control, which keeps no history file.
start_view 80 40 "HISTFILE= PS1='shell\$ ' bash --norc --noprofile -i"
wait_for "the shell starts" '^shell\$'
type_text "TERM=screen '$hexlume' view '$data'"
keys Enter
wait_for "the file opens" "$opened"
keys C-z
wait_for "Ctrl-Z suspends the viewer" "Stopped"
type_text fg
keys Enter
wait_for "fg shows the canvas again" "$opened"
wait_for "fg shows the controls again" "<Absolute"
keys w
wait_for "after fg the viewer takes keys" "<Word"
keys q

# Tab on an ambiguous name completes what the names share; Tab again lists them.
mkdir "$scratch/pick"
touch "$scratch/pick/part-one.bin" "$scratch/pick/part-two.bin" "$scratch/pick/other.bin"
mkdir "$scratch/pick/parts"
start_view 80 40 "cd '$scratch/pick' && TERM=screen '$hexlume' view"
wait_for "the requester asks" "^View: $scratch/pick/\$"
type_text pa
keys Tab
wait_for "Tab completes the common part" "^View: $scratch/pick/part\$"
keys Tab
wait_for "a second Tab lists the candidates" "^part-one\.bin  part-two\.bin  parts/ *\$"
keys -l -- -o
keys Tab
wait_for "a single candidate is completed" "^View: $scratch/pick/part-one\.bin\$"
screen | grep -q "part-two" && fail "the list stayed after the next key"

# The keys shown, the keys --help gives and the README's list are one list.
help_keys=$("$hexlume" view --help | awk '/^Keys when no control has the focus:/ { on = 1; next }
  on && /^$/ { exit } on { sub(/^  /, ""); n = split($0, part, /  +/); print part[1] " = " part[n] }')
[ -n "$help_keys" ] || fail "view --help lists no keys"
readme="$(dirname "$0")/../../README.md"
readme_keys=$(awk '/^\| keys \| what they do \|$/ { on = 1; next } on && !/^\|/ { exit }
  on && !/^\|---/ { split($0, cell, / *\| */); gsub(/`/, "", cell[2]); print cell[2] " = " cell[3] }' \
  "$readme")
expect_equal "the README lists the keys that --help lists" "$readme_keys" "$help_keys"
view_data
wait_for "the file opens" "$opened"
shown=$(screen | tr '\n' ' ')
while IFS= read -r entry; do
  [[ $shown == *"${entry/ = / }"* ]] || fail "the screen does not list '${entry/ = / }'"
done <<<"$help_keys"

finish

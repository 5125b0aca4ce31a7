#!/usr/bin/env bash
# hexlume view's text fields and requester as a user types into them (tmux,
# 80x40): the first key replaces a field's text, the cursor keys and Ctrl-U
# and Ctrl-W edit it, a field takes no more than the viewer reads from it, the
# requester takes an absolute path and completes names with Tab, and after a
# failed open the hint line says what still works.
source "$(dirname "$0")/tmux.sh"

# 2000 bytes of letters with "NE" at 1500.
data="$scratch/data.bin"
awk 'BEGIN { for (i = 0; i < 2000; i++) printf "%c", 97 + i % 7 }' >"$data"
printf NE | dd of="$data" bs=1 seek=1500 conv=notrunc status=none
mkdir "$scratch/elsewhere"

# The jump field: Shift-Tab five times from nothing focused (Esc before it
# gives the keys back to the panel when a control has them).
focus_jump_field() { keys BTab BTab BTab BTab BTab; }

start_view 80 40 "TERM=screen '$hexlume' view '$data'"
wait_for "the file opens at offset 0" "^ +0   61 62 63 64 65 66 67 61"
line=$(screen | sed -n '/^ *0   61/p')
expect_equal "the scroll bar stands one column apart from the canvas" \
  "${line:78:1}|$(printf '%s' "${line:79:1}" | tr '#' '|')" " ||"

focus_jump_field
type_text 1024
wait_for "the first key replaces the field's text" 'Jump \[1024 '
keys Enter
wait_for "the jump goes to the number typed" "^ +1024   "

keys Escape
focus_jump_field
keys Left BSpace
wait_for "Left, then Backspace, deletes before the cursor" 'Jump \[104 '
keys Home Delete
wait_for "Home, then Delete, deletes the first character" 'Jump \[04 '
keys End
type_text 8
keys Enter
wait_for "the edited number is jumped to" "^ +48   "
keys Escape
focus_jump_field
keys Right C-u
wait_for "Ctrl-U empties what is before the cursor" 'Jump \[ +\] <Absolute'
type_text "12 345"
keys C-w
wait_for "Ctrl-W deletes the word before the cursor" 'Jump \[12 +\]'

# The search field, once the viewer has read it with its 64-byte buffer,
# takes 63 characters: the seven typed after them are refused.
keys Escape BTab BTab
type_text NE
keys Enter
wait_for "the search moves to the hit" "^ +1500  "
keys Escape BTab BTab
type_text "$(printf 'a%.0s' {1..63})@@@@@@@"
# Home, once the cursor shows it was taken, means every key typed before it was too.
field_start=$(screen | awk '/<Absolute/ { print index($0, "[Search]") + 11; exit }')
keys Home
wait_cursor "Home puts the cursor at the field's start" "$field_start"
keys End
wait_cursor "End puts the cursor after the text" $((field_start + 19))
screen | grep -qE 'a{19} \]' || fail "the search field does not show the a typed last"
screen | grep -q '@' && fail "the search field took characters past its 63"

# A name that cannot be opened leaves no file open: the hint line says so.
# An Esc and a Tab in one read are an Alt+Tab: the Esc is seen before the Tabs go.
keys Escape
wait_for "Esc gives the keys back to the viewer" "b w l f d type"
keys Tab Tab
type_text "$scratch/missing.bin"
keys Enter
wait_for "the failed open is shown on screen" "Couldn't open $scratch/missing.bin"
keys x Escape
wait_for "the hint line says what works with no file open" "^No file open: Tab to New"
screen | grep -q "b w l f d type" && fail "the hint line still offers the viewer's keys"

# Without FILE the requester asks on the bottom line, starting in the folder;
# an absolute path typed after it starts anew, and Tab completes a name.
start_view 80 40 "cd '$scratch/elsewhere' && TERM=screen '$hexlume' view"
wait_for "the requester starts in the current folder" "^View: $scratch/elsewhere/\$"
type_text "$scratch/da"
keys Tab
wait_for "Tab completes the file name" "^View: $scratch/data.bin\$"
keys Enter
wait_for "the absolute path is opened" "^ +0   61 62 63 64 65 66 67 61"
wait_for "the file-name field shows the path" "\\[$scratch/data.bin"
wait_for "with a file open, the hint line offers the viewer's keys" "b w l f d type"

finish

#!/usr/bin/env bash
# hexlume view shows the values at the position (tmux, 80x40): ? gives the
# key-hint lines over to the Intel and Motorola values lines, they follow a
# move, and ? brings the hints back.
source "$(dirname "$0")/tmux.sh"

# 1.0 as a Motorola float, then zeros.
data=$(make_file one.bin '\x3f\x80\x00\x00\x00\x00\x00\x00')

start_view 80 40 "TERM=screen '$hexlume' view '$data'"
wait_for "the file opens" "^ +0   "
keys '?'
wait_for "the Motorola line reads the float 1" "^Motorola s16 16256 +u16 16256 .*f32 1 "
wait_for "the Intel line reads the same bytes the other way round" "^Intel +s16 -32705 +u16 32831 "
screen | grep -q "b w l f d type" && fail "the key hints stay while the values show"
expect_equal "the Motorola line's last part, the 4 bytes as characters, shows above the position" \
  "$(screen | grep -E '^ +id |^0x' | sed 's/ *$//')" \
  "$(printf '%s\n' '         id ?\x80\x00\x00' 0x00000000)"
keys Right
wait_for "the values follow a move" "^Motorola s16 -32768 +u16 32768 "
keys '?'
wait_for "? brings the key hints back" "b w l f d type"
screen | grep -q "^Motorola s16" && fail "the values stay once the hints are back"
finish

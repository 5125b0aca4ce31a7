#!/usr/bin/env bash
# hexlume view and the reading point (tmux): the record and point keys move
# it, its cells show in reverse while the canvas's text stays, and the field
# line stands on the last line of 40 in place of the chunk line while the
# point is away from the page's first byte, or on a line of its own below the
# chunk line on a taller terminal.
source "$(dirname "$0")/tmux.sh"

# FORM LWO2 holding POLS at 12: polygon 0 at 24, polygon 1 at 32.
object=$(make_file object.lwo 'FORM\x00\x00\x00\x26LWO2POLS\x00\x00\x00\x1aFACE\x00\x03\x00\x00\x00\x01\x00\x02\x84\x04\x00\x76\xff\x01\x11\x70\xfe\xff\xff\xff\xff\xff')

start_view 80 40 "TERM=screen-256color '$hexlume' view '$object'"
wait_for "the object opens" "^ +0   46 4F 52 4D"
keys '}' '>'
wait_for "the chunk keys bring POLS to the top" "^ +20   46 41 43 45"
keys r r
wait_for "the record key goes to polygon 1, its field line on the last line" \
  "^0x00000020  POLS FACE polygon 1: vertex count = 4 \(flag bits 0x8400\)"
expect_equal "the page stays where the chunk key put it" \
  "$(screen | grep -cE '^ +20   46 41 43 45')" 1
screen | grep -q "b w l f d type" || fail "the key hints stay on the screen"
# Row 1 of the canvas: offset, then the bytes from 20; polygon 1 is its
# 13th byte. Only the marked cells are drawn reversed.
reversed=$(term capture-pane -e -p -t "$view" | grep -E '^.{0,40} +20' | head -1 |
  perl -ne 'while (/\e\[7m((?:\e\[[0-9;]*m|[^\e])*?)\e\[0m/g) {
              ($t = $1) =~ s/\e\[[0-9;]*m//g; print "[$t]" }')
expect_equal "the point's value and printable cells, and only they, show in reverse" "$reversed" \
  "[ 84][ ]"
keys Home
wait_for "Home takes the point back to the page's first byte, and the chunk line comes back" "^0x00000000  FORM LWO2 "

start_view 80 41 "TERM=screen '$hexlume' view '$object'"
wait_for "the object opens on 41 lines" "^ +0   46 4F 52 4D"
keys '}' '>' r
wait_for "the last of 40 lines keeps the chunk line" "^0x00000018  FORM LWO2 > POLS"
wait_for "the 41st line gives the field line" "^POLS FACE polygon 0: vertex count = 3"
finish

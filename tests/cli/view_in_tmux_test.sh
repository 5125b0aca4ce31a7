#!/usr/bin/env bash
# hexlume view in a real terminal (tmux, 80x40): open a file, page down, switch
# to Word and Motorola, search, print through the dialog, quit. Every step
# waits for the screen to show its result, within a bound.
source "$(dirname "$0")/tmux.sh"

# 2000 bytes of letters with "NE" at 1500.
data="$scratch/data.bin"
awk 'BEGIN { for (i = 0; i < 2000; i++) printf "%c", 97 + i % 7 }' >"$data"
printf NE | dd of="$data" bs=1 seek=1500 conv=notrunc status=none
out="$scratch/page.txt"

start_view 80 40 "TERM=screen '$hexlume' view '$data'"
wait_for "the file opens at offset 0" "^ +0   61 62 63 64 65 66 67 61"
wait_for "the size is shown" "^2000 "
keys NPage
wait_for "page down shows offset 512" "^ +512   "
keys w m
wait_for "the type popup shows Word" "<Word"
wait_for "the order popup shows Motorola" "<Motorola"
wait_for "values are read as Motorola words" "^ +512  +25187"  # "bc" is 0x6263

# Shift-Tab twice from nothing focused reaches the search field.
keys BTab BTab
type_text NE
keys Enter
wait_for "the search moves to the hit" "^ +1500  +20037"  # "NE" is 0x4E45
# An Esc and a key in one read are an Alt+key: the Esc is seen before the key goes.
keys Escape
wait_for "a single Esc after the search asks for another to quit" "Esc again to quit"

keys p
wait_for "the print dialog appears as a form" "Print to File"
keys BSpace BSpace BSpace BSpace BSpace BSpace BSpace
type_text "$out"
keys Enter
for _ in $(seq 100); do [ -s "$out" ] && break; sleep 0.1; done
expected=$(printf 'Hexlume Output\n'; expected_dump "$data" 16 word 0 motorola 1500 512 7)
expect_equal "the dialog prints the page shown" "$(cat "$out")" "$expected"
wait_for "the bottom line says where the print wrote, in full" "^Printed to $out\$"

keys C-q
for _ in $(seq 100); do screen | grep -q "Hexlume Output\|Print to File\|<Motorola" || break; sleep 0.1; done
screen | grep -q "<Motorola" && fail "Ctrl-Q left the viewer on the screen"

# A RIFF file: the chunk keys move, and the bottom line shows the position and the chunk line.
printf 'RIFF\x10\x00\x00\x00WAVEdata\x04\x00\x00\x00\x01\x02\x03\x04' >"$scratch/tiny.wav"
start_view 80 40 "TERM=screen '$hexlume' view '$scratch/tiny.wav'"
wait_for "the chunk line of the file's first chunk" "^0x00000000  RIFF WAVE  -8 of 16"
keys '>' '>'
wait_for "> twice: into the data chunk's data" "^0x00000014  RIFF WAVE > data  \+0 of 4"
wait_for "the page follows" "^ +20   01 02 03 04"
keys '<'
wait_for "< out to the RIFF chunk" "^0x00000000  RIFF WAVE  -8 of 16"
keys '}'
wait_for "} on to the next chunk in file order" "^0x0000000C  RIFF WAVE > data  -8 of 4"

# A file chosen through New takes the keys at once, with no Esc first.
start_view 80 40 "TERM=screen '$hexlume' view"
wait_for "the requester asks for a path" "View"
keys Escape
wait_for "with no file, the hints say how to open one" "No file open"
keys Tab Enter
wait_for "New asks for a path" "View"
type_text "$data"
keys Enter
wait_for "the chosen file opens" "^ +0   61 62 63 64 65 66 67 61"
keys NPage
wait_for "the next key moves the page" "^ +512   "

# A path too long for the bottom line gives up its middle levels and then
# the end of the innermost name, never the offset or the problems, at any width.
python3 - "$scratch" <<'PY'
import struct, sys
def iff(id, data):
    chunk = id + struct.pack(">I", len(data)) + data
    return chunk + (b"\0" if len(data) % 2 else b"")
def name(text):
    data = text.encode() + b"\0"
    return data + (b"\0" if len(data) % 2 else b"")
deep = iff(b"FORM", b"DEEP" + iff(b"LEAF", b"x"))
for _ in range(12):
    deep = iff(b"LIST", b"DEEP" + deep)
open(sys.argv[1] + "/deep.iff", "wb").write(deep)
surface = iff(b"SURF", name("S" * 62) + name("") + b"COLR\0\x0e" + b"x" * 14)
open(sys.argv[1] + "/surface.lwo", "wb").write(iff(b"FORM", b"LWO2" + surface + b"xyz\0"))
PY
for width in 80 100; do
  start_view $width 40 "TERM=screen '$hexlume' view '$scratch/deep.iff'"
  wait_for "a deep file opens ($width columns)" "^0x00000000  LIST DEEP  -8 of 158"
  for _ in $(seq 14); do keys '}'; done
  wait_for "13 levels down, the innermost chunk and its place show ($width columns)" \
    "^0x0000009C  LIST DEEP > \(1?[0-9] more\) > (LIST DEEP > )*FORM DEEP > LEAF  -8 of 1\$"
done
start_view 80 40 "TERM=screen '$hexlume' view '$scratch/surface.lwo'"
keys '>'
wait_for "a long name gives up its end before the offset and the problems" \
  "^0x0000000C  FORM LWO2 > SURF \"S+\.\.\.\"  -8 of 86 ! 4 bytes left over after it\$"

finish

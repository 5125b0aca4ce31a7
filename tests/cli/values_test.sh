#!/usr/bin/env bash
# hexlume shot --text: the values at the position, read back from the row
# below the controls, against Python's C formatting of the same bytes.
source "$(dirname "$0")/lib.sh"

# name | bytes | offset shot jumps to
while IFS='|' read -r name bytes offset; do
  file=$(make_file values.bin "$bytes")
  actual=$("$hexlume" shot "$file" --text --jump "$offset" 2>/dev/null | grep '^values ')
  expect_text "$name" "$actual" "$(printf 'values intel: %s\nvalues motorola: %s' \
    "$(expected_values "$file" "$offset" intel)" "$(expected_values "$file" "$offset" motorola)")"
done <<'CASES'
one as a Motorola float|\x3F\x80\x00\x00\x00\x00\x00\x00|0
a double of seventeen digits both ways|\x3F\xB9\x99\x99\x99\x99\x99\x9A\x9A\x99\x99\x99\x99\x99\xB9\x3F|0
the same double from the other end|\x3F\xB9\x99\x99\x99\x99\x99\x9A\x9A\x99\x99\x99\x99\x99\xB9\x3F|8
five bytes left: no double|\x01\x02\x03\x04\x05\x06\x07\x08|3
three bytes left: words only|\x01\x02\x03\x04\x05\x06\x07\x08|5
one byte left: nothing|\x01\x02\x03\x04\x05\x06\x07\x08|7
NaN in both widths|\x7F\xC0\x00\x01\x7F\xF8\x00\x00\x00\x00\x00\x01|0
a NaN with its sign bit|\xFF\xC0\x00\x00\xFF\xF8\x00\x00\x00\x00\x00\x00|4
both infinities|\x7F\x80\x00\x00\xFF\x80\x00\x00\x7F\xF0\x00\x00\x00\x00\x00\x00\xFF\xF0\x00\x00\x00\x00\x00\x00|0
minus infinity as a double|\x7F\x80\x00\x00\xFF\x80\x00\x00\x7F\xF0\x00\x00\x00\x00\x00\x00\xFF\xF0\x00\x00\x00\x00\x00\x00|16
CASES

# Written out once, so that a wrong reference is seen as well as a wrong viewer.
file=$(make_file one.bin '\x3F\x80\x00\x00\x00\x00\x00\x00')
expect_text "one's lines read as written" \
  "$("$hexlume" shot "$file" --text 2>/dev/null | grep '^values ')" \
  "values intel: s16 -32705 u16 32831 s32 32831 u32 32831 f32 4.60060299e-41 f64 1.6220669218613965e-319 id ?\\x80\\x00\\x00
values motorola: s16 16256 u16 16256 s32 1065353216 u32 1065353216 f32 1 f64 0.0078125 id ?\\x80\\x00\\x00"

finish

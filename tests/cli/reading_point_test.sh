#!/usr/bin/env bash
# hexlume shot moves the reading point by its keys: the row's lines, the
# field line among them, read at the point, while the canvas's text stays the
# page's, and the record keys step from polygon to polygon.
source "$(dirname "$0")/lib.sh"

# FORM LWO2 holding POLS at 12: its type at 20, polygon 0 at 24 (three
# vertices), polygon 1 at 32 (four, flag bits set, 2- and 4-byte indices).
object=$(make_file object.lwo 'FORM\x00\x00\x00\x26LWO2POLS\x00\x00\x00\x1aFACE\x00\x03\x00\x00\x00\x01\x00\x02\x84\x04\x00\x76\xff\x01\x11\x70\xfe\xff\xff\xff\xff\xff')

fact() {  # KEYS FACT: the fact line's text after the keys
  "$hexlume" shot "$object" --text --keys "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^$2: //p"
}

canvas() {  # KEYS: the 32 canvas rows
  "$hexlume" shot "$object" --text --keys "$1" 2>/dev/null | head -32
}

# keys | field line
while IFS='|' read -r keys expected; do
  expect_equal "the field line after '$keys'" "$(fact "$keys" field)" "$expected"
done <<'CASES'
|FORM ID = FORM
} >|POLS type = FACE
} > r|POLS FACE polygon 0: vertex count = 3
} > r r|POLS FACE polygon 1: vertex count = 4 (flag bits 0x8400)
} > r r r|POLS FACE polygon 1: vertex count = 4 (flag bits 0x8400)
} > r r e e|POLS FACE polygon 0: vertex count = 3
} > r r w x|POLS FACE polygon 1: vertex 0 of 4 = point 118
} > r r w x x x|POLS FACE polygon 1: vertex 1 of 4 = point 70000
} > r r w x x x x|POLS FACE polygon 1: vertex 2 of 4 = point 65279
} > r r l x x x|POLS FACE polygon 1: vertex 3 of 4 = point 16777215
} > v x|POLS FACE polygon 1: vertex 1 of 4 = point 70000
} > r r PgUp|FORM ID = FORM
CASES

expect_equal "the values read at the point" "$(fact "} > r r w x" "values motorola" | cut -d' ' -f1-4)" \
  "s16 118 u16 118"
expect_equal "the chunk line tells the chunk at the point" "$(fact "} > r r w x" chunk)" \
  "$(fact "} >" chunk | sed 's/+0 of 26/+14 of 26/')"
expect_equal "the canvas is the page's, wherever the point stands on it" "$(canvas "} > r r x x v")" \
  "$(canvas "} >")"
expect_equal "the page starts where the chunk key put it" "$(canvas "} > r r" | head -1 | cut -c1-10)" \
  "        20"
finish

#!/usr/bin/env bash
# hexlume shot: the canvas rows read back from the pixels, against rows built
# from the bytes alone, after jumps, searches and keys; and the picture.
source "$(dirname "$0")/lib.sh"

data="$scratch/data.bin"
awk 'BEGIN { for (i = 0; i < 3000; i++) printf "%c", (i * 11 + 5) % 256 }' >"$data"
printf NEEDLE | dd of="$data" bs=1 seek=2100 conv=notrunc status=none
size=3000
date=$(LC_ALL=C date -r "$data" "+%d %b %y %H:%M:%S")

# The 32 canvas rows: offset, two blank cells, values, two blank cells, text.
expected_canvas() {  # TYPE ORDER START
  expected_dump "$data" 16 "$1" 0 "$2" "$3" 512 7 |
    awk '{ line = substr($0, 4, 10) "  " substr($0, 17, 48) "  " substr($0, 68)
           sub(/ +$/, "", line); print line; rows++ }
         END { for (; rows < 32; rows++) print "" }'
}

facts() {  # MOD SLIDER START: the start's values come from the bytes alone
  printf 'size: %s\ndate: %s\nmod: %s\nslider: %s\n' "$size" "$date" "$1" "$2"
  printf 'chunk: \nfield: \nvalues intel: %s\nvalues motorola: %s\n' "$(expected_values "$data" "$3" intel)" \
    "$(expected_values "$data" "$3" motorola)"
}

# name | options | type order start mod slider
while IFS='|' read -r name options expectation; do
  read -r type order start mod slider <<<"$expectation"
  eval "arguments=($options)"
  actual=$("$hexlume" shot "$data" --text "${arguments[@]}" 2>/dev/null)
  expect_text "$name" "$actual" "$(expected_canvas $type $order $start; facts $mod $slider $start)"
done <<'CASES'
the first page as bytes|--keys ""|byte intel 0 0 0
a jump and words in Motorola order|--jump 101 --keys "w m"|word motorola 101 1 33
a jump given in hexadecimal|--jump 0x65 --keys "w m"|word motorola 101 1 33
page down by name|--keys "PgDn"|byte intel 512 0 170
page down by the host code|--keys "0x1043"|byte intel 512 0 170
the last page, then one row up|--keys "End Up"|byte intel 2472 0 824
longs from a search hit|--search NEEDLE --keys "l"|long intel 2100 0 700
CASES

# The Windows build has no PNG library to write pictures with.
if [ "$platform" != windows ]; then
  "$hexlume" shot "$data" -o "$scratch/panel.png" --keys "d" 2>/dev/null
  expect_equal "the picture is a PNG file" "$(head -c 8 "$scratch/panel.png" | od -An -tx1 | tr -d ' ')" \
    "89504e470d0a1a0a"
fi

truncate -s 9000000000 "$scratch/sparse.bin"
expect_text "the last page of a 9 GB file" \
  "$("$hexlume" shot "$scratch/sparse.bin" --text --keys End | sed -n '32p;33p;36p')" \
  "$(printf '8999999984  %s\nsize: 9000000000\nslider: 999' "$(printf ' 00%.0s' {1..16})")"

finish

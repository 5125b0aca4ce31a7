#!/usr/bin/env bash
# hexlume dump against a dump built from the bytes alone, through standard
# output and through a named file, and the prints it must refuse.
source "$(dirname "$0")/lib.sh"

# 1000 bytes of every value, text and odd tails included.
data="$scratch/data.bin"
awk 'BEGIN { for (i = 0; i < 1000; i++) printf "%c", (i * 7 + 3) % 256 }' >"$data"
size=$(stat -c %s "$data")

# name | options | columns type unsigned order start count fields
while IFS='|' read -r name options expectation; do
  read -r columns type unsigned order start count fields <<<"$expectation"
  [ "$count" = all ] && count=$size
  actual=$("$hexlume" dump "$data" $options)
  expected=$({ printf 'Hexlume Output\n'; expected_dump "$data" $columns $type $unsigned $order $start $count $fields; } | as_text)
  expect_equal "$name" "$actual" "$expected"
done <<'CASES'
defaults dump the whole file as bytes|  |16 byte 0 intel 0 all 7
five bytes a row leave a short last row|--columns 5|5 byte 0 intel 0 all 7
signed words in Motorola order|--type word --order motorola --columns 7|7 word 0 motorola 0 all 7
unsigned longs in Intel order|--type long --unsigned --columns 16|16 long 1 intel 0 all 7
big-endian is Motorola order|--type long --order big --columns 8|8 long 0 motorola 0 all 7
little-endian is Intel order|--type word --order little --columns 6|6 word 0 intel 0 all 7
the page at an offset, values only|--at 990 --range page --fields buf|16 byte 0 intel 990 512 2
an offset alone prints its page|--at 0x10 --columns 8|8 byte 0 intel 16 256 7
offsets and text only|--fields pos,text --columns 3|3 byte 0 intel 0 all 5
no fields give empty lines|--fields= --columns 16 --range page|16 byte 0 intel 0 512 0
CASES

# The same print into a named file, then appended to it with another comment.
out="$scratch/out.txt"
"$hexlume" dump "$data" --type word -o "$out" &&
  "$hexlume" dump "$data" --type word --append --comment "second" -o "$out"
expected=$(printf 'Hexlume Output\n'; expected_dump "$data" 16 word 0 intel 0 $size 7
  printf 'second\n'; expected_dump "$data" 16 word 0 intel 0 $size 7)
expect_text "a named file, then appended to" "$(cat "$out")" "$expected"

# Standard output continues after what the shell wrote before, and what follows continues after it.
{ echo before; "$hexlume" dump "$data" --columns 16 --range page --at 960; echo after; } >"$out"
expected=$(echo before; { printf 'Hexlume Output\n'; expected_dump "$data" 16 byte 0 intel 960 512 7; } | as_text; echo after)
expect_equal "standard output redirected to a file keeps its place" "$(cat "$out")" "$expected"

expect_text "an empty file gives the comment line alone" \
  "$("$hexlume" dump "$(make_file empty.bin '')")" "Hexlume Output"

# Names in any language reach the viewer whole, from the command line on.
named="$scratch/Отчёт 🎨.bin"
cp "$data" "$named"
"$hexlume" dump "$named" --range page -o "$scratch/вывод 🎨.txt"
expect_text "a Cyrillic and emoji name is dumped into another" "$(cat "$scratch/вывод 🎨.txt")" \
  "$(printf 'Hexlume Output\n'; expected_dump "$data" 16 byte 0 intel 0 512 7)"

# The viewer refuses to print into the file it views, however it is named.
copy="$scratch/copy.bin"
cp "$data" "$copy"
ln -s "$copy" "$scratch/link.bin"
"$hexlume" dump "$copy" -o "$scratch/link.bin" 2>"$scratch/err"
expect_equal "printing into the viewed file by another name fails" "$?" 1
"$hexlume" dump "$copy" >>"$copy" 2>>"$scratch/err"
expect_equal "printing into the viewed file through standard output fails" "$?" 1
cmp -s "$data" "$copy" || fail "the viewed file was changed by a refused print"
grep -q '^hexlume: Can.t print into the file being viewed' "$scratch/err" ||
  fail "the refusal is shown as the viewer's message: $(cat "$scratch/err")"

# A reader that stops early (head) ends the dump quietly, as it would any
# tool, on Windows as on Linux.
head -c 3000000 /dev/zero >"$scratch/zeros.bin"
"$hexlume" dump "$scratch/zeros.bin" 2>"$scratch/err" | head -1 >/dev/null
expect_equal "a closed standard output stops the dump with the closed pipe's status" \
  "${PIPESTATUS[0]}" 141
expect_equal "a closed standard output says nothing" "$(cat "$scratch/err")" ""

"$hexlume" dump "$data" -o "$scratch/no/such/folder/out.txt" 2>"$scratch/err"
expect_equal "an output that cannot be written fails" "$?" 1
grep -q "^hexlume: Couldn't write $scratch/no/such/folder/out.txt" "$scratch/err" ||
  fail "the write failure is shown as the viewer's message: $(cat "$scratch/err")"

"$hexlume" dump "$scratch" 2>"$scratch/err"
expect_equal "a folder is not viewed" "$?" 1
expect_text "the viewer's refusal goes to stderr, and why" "$(cat "$scratch/err")" \
  "hexlume: Couldn't open $scratch
hexlume: not a file"

finish

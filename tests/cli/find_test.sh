#!/usr/bin/env bash
# hexlume find against the offsets grep reports, in each search mode.
source "$(dirname "$0")/lib.sh"

# "NEEDLE" at 0, 700, 5000 and 70000 in 80000 bytes of other letters; the
# search starts after the current position, so the one at 0 is never found.
data="$scratch/data.bin"
awk 'BEGIN { for (i = 0; i < 80000; i++) printf "%c", 97 + i % 7 }' >"$data"
for at in 0 700 5000 70000; do printf NEEDLE | dd of="$data" bs=1 seek=$at conv=notrunc status=none; done

hits_after() {  # hits_after OFFSET TEXT: grep's offsets beyond OFFSET
  grep -obaF "$2" "$data" | cut -d: -f1 | awk -v after="$1" '$1 > after'
}

# name | options | start text-grep-looks-for
while IFS='|' read -r name options expectation; do
  read -r start text <<<"$expectation"
  actual=$("$hexlume" find "$data" $options 2>/dev/null)
  expect_text "$name" "$actual" "$(hits_after "$start" "$text")"
done <<'CASES'
text finds every hit after the start|--all NEEDLE|0 NEEDLE
the start moves past earlier hits|--all --at 700 NEEDLE|700 NEEDLE
hex pairs with a literal character|--all --mode hex 4E45/E|0 NEE
words in Intel order|--all --mode current --type word 17742|0 NE
words in Motorola order|--all --mode current --type word --order motorola 20037|0 NE
big-endian is Motorola order|--all --mode current --type word --order big 20037|0 NE
little-endian is Intel order|--all --mode current --type word --order little 17742|0 NE
CASES

# A negative number is a pattern once -- has ended the options.
expect_text "a pattern beginning with - after --" \
  "$("$hexlume" find "$(make_file minus.bin 'ab\xff\xffcd')" --mode current --type word -- -1)" 2

first=$("$hexlume" find "$data" NEEDLE)
expect_text "without --all only the first hit" "$first" "700"

"$hexlume" find "$data" NOT-THERE >"$scratch/out" 2>"$scratch/err"
expect_equal "nothing found exits 1" "$?" 1
expect_equal "nothing found prints no offset" "$(cat "$scratch/out")" ""
expect_text "nothing found relays the viewer's message" "$(cat "$scratch/err")" \
  "hexlume: Search string not found."

"$hexlume" find "$data" --all NEEDLE >/dev/null 2>"$scratch/err"
expect_equal "something found exits 0" "$?" 0
expect_equal "the end of the hits is no error" "$(cat "$scratch/err")" ""

# Files under /proc report no size but hold text. The viewer takes them at
# their size, so no hit lies where its page cannot go, and --all ends.
if grep -q version /proc/version 2>/dev/null; then
  "$hexlume" find /proc/version --all version >"$scratch/out" 2>"$scratch/err"
  expect_equal "a file reporting no size holds no hit" "$?" 1
  expect_equal "a file reporting no size gives no offset" "$(cat "$scratch/out")" ""
  expect_text "a file reporting no size relays the viewer's message" "$(cat "$scratch/err")" \
    "hexlume: Search string not found."
fi

# Hex digits without a pair are not searched, and the command says so.
# name | pattern | what the warning says, empty for none
while IFS='|' read -r name pattern says; do
  "$hexlume" find "$data" --mode hex "$pattern" >/dev/null 2>"$scratch/err"
  warning=$(grep "warning" "$scratch/err")
  if [ -z "$says" ]; then
    expect_equal "$name: no warning" "$warning" ""
  else
    grep -q "^hexlume find: warning: .*$says" <<<"$warning" ||
      fail "$name: the warning '$warning' does not say '$says'"
  fi
done <<'CASES'
whole bytes|4E45 44|
a last digit alone|4E454|1 hex digit without a pair in '4E454' is not searched
0x read as digits, the last alone|0x41|1 hex digit without a pair in '0x41' is not searched
a digit cut off by a literal|4/E|1 hex digit without a pair in '4/E' is not searched
a literal after whole bytes|4E/E|
one digit and no byte|4|'4' holds no complete byte, so nothing is searched
no digit at all|xyz|'xyz' holds no complete byte
CASES

# A reader that stops early ends the command quietly.
"$hexlume" find "$data" --all --mode hex 61 2>"$scratch/err" | head -1 >/dev/null
expect_equal "a closed standard output says nothing" "$(cat "$scratch/err")" ""

expect_text "a hit in a file past 4 GiB" \
  "$(truncate -s 5000000000 "$scratch/big.bin" && printf XYZ | dd of="$scratch/big.bin" bs=1 seek=4999999990 conv=notrunc status=none &&
    "$hexlume" find "$scratch/big.bin" --at 4999990000 XYZ)" "4999999990"

finish

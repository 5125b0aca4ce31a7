#!/usr/bin/env bash
# Names as the terminal shows them: control bytes, C1 as well as C0, reach it
# only as \xHH, in messages and in view; in view a UTF-8 name shows as its
# characters and is fitted to its field by them, so the date keeps its place.
export LC_ALL=C.UTF-8
source "$(dirname "$0")/tmux.sh"

# A C1 byte that is no part of a character, and one encoded in UTF-8, are
# escaped; the bytes 0x80 to 0x9F inside the character — stay as they are.
message=$("$hexlume" find "$scratch/nope"$'\x9b'"-"$'\xc2\x9b'"-x—y.bin" abc 2>&1 >/dev/null)
[[ $message == *'/nope\x9B-\xC2\x9B-x—y.bin'* ]] || fail "the message does not escape C1 bytes: $message"
LC_ALL=C grep -q $'\x9b' <<<"${message//—/}" && fail "a C1 byte reached the terminal raw"

date_of_all='2026-01-02 03:04:05'
plain="$scratch/cafe-x.bin"
printf abc >"$plain"
top_line() { screen | head -1; }
view() {
  touch -d "$date_of_all" "$1"
  start_view 80 40 "TERM=screen '$hexlume' view '$1'"
  wait_for "the file opens" "^ +0   61 62 63"
}
view "$plain"
plain_line=$(top_line)

cases=(
  "a UTF-8 name|$scratch/café—x.bin"
  "a C1 byte in a name|$scratch/cafe"$'\x9b'"x.bin"
  "a UTF-8 name longer than its field|$scratch/$(printf 'é%.0s' {1..30})/$(printf 'ü%.0s' {1..30}).bin"
)
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  file=${entry#*|}
  mkdir -p "$(dirname "$file")"
  cp "$plain" "$file"
  view "$file"
  shown=${file//$'\x9b'/\\x9B}
  # The tail that fits, counted in characters.
  tail=$shown
  [ "${#tail}" -gt 48 ] && tail=${tail: -48}
  field="$tail$(printf '%*s' $((48 - ${#tail})) '')"
  expect_equal "$name shows in its field, the date in its place" "$(top_line)" \
    "${plain_line%%\[/*}[${field}]${plain_line##*]}"
done

finish

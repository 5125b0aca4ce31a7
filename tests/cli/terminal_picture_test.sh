#!/usr/bin/env bash
# The README's picture of the terminal view is what its script makes now from
# the fixed sample file.
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)

HEXLUME="$hexlume" "$root/scripts/terminal-picture" >"$scratch/picture.txt" 2>"$scratch/err"
expect_equal "the picture script succeeds" "$?" 0
[ -s "$scratch/err" ] && fail "the picture script complained: $(cat "$scratch/err")"
shown=$(awk '/^<!-- scripts\/terminal-picture writes the block below -->$/ { on = 1; next }
  on && /^```$/ { if (++fences == 2) exit; next } on { print }' "$root/README.md")
expect_equal "the README's terminal picture is what scripts/terminal-picture makes now" \
  "$shown" "$(cat "$scratch/picture.txt")"

finish

#!/usr/bin/env bash
# The README's picture is remade by its script from the fixed sample file, and
# what the script makes now is the picture checked in.
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)

HEXLUME="$hexlume" "$root/scripts/panel-picture" "$scratch/panel.png" 2>"$scratch/err"
expect_equal "the picture script succeeds" "$?" 0
[ -s "$scratch/err" ] && fail "the picture script complained: $(cat "$scratch/err")"
cmp -s "$scratch/panel.png" "$root/docs/panel.png" ||
  fail "docs/panel.png is not what scripts/panel-picture makes now; run the script and commit it"

finish

#!/usr/bin/env bash
# A viewed file whose reads fail with EIO from an offset on: the command shows
# the viewer's "Couldn't read" box and exits 1. Nothing is taken for the end
# of the file, and the search does not say "not found".
source "$(dirname "$0")/lib.sh"
shim=${3:?the library that makes reads fail}

data="$scratch/data.bin"
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "%c", 97 + i % 7 }' >"$data"
for at in 700 90000; do printf NEEDLE | dd of="$data" bs=1 seek=$at conv=notrunc status=none; done
bad_spot=70000
before=$(cksum <"$data")

# unreadable COMMAND...: the command, with reads of the data file failing from the bad spot on.
unreadable() {
  # A sanitizer's run-time would insist on coming first among the preloaded libraries.
  LD_PRELOAD="$shim" HEXLUME_UNREADABLE_FILE="$data" HEXLUME_UNREADABLE_FROM=$bad_spot \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    timeout 20 "$hexlume" "$@" 2>"$scratch/err"
}

says() {  # says NAME LINE: the command's standard error holds that line
  grep -qxF "$2" "$scratch/err" || fail "$1: stderr lacks '$2': $(cat "$scratch/err")"
}

unreadable dump "$data" -o "$scratch/out.txt"
expect_equal "a dump that cannot read on fails" "$?" 1
says "dump" "hexlume: Couldn't read; print incomplete $data"
expect_equal "the dump keeps the rows before the bad spot" "$(cat "$scratch/out.txt")" \
  "$(printf 'Hexlume Output\n'; expected_dump "$data" 16 byte 0 intel 0 $bad_spot 7)"

unreadable find "$data" --at 1000 NEEDLE >"$scratch/out.txt"
expect_equal "a search that cannot read on fails" "$?" 1
says "find" "hexlume: Couldn't read $data"
grep -q "not found" "$scratch/err" && fail "find: a read failure was called not found"
expect_equal "find shows no offset" "$(cat "$scratch/out.txt")" ""

unreadable find "$data" --all NEEDLE >"$scratch/out.txt"
expect_equal "find --all stops at the bad spot and fails" "$?" 1
expect_equal "find --all shows the hits before the bad spot" "$(cat "$scratch/out.txt")" "700"
says "find --all" "hexlume: Couldn't read $data"

unreadable shot "$data" --jump $((bad_spot - 100)) --text >"$scratch/out.txt"
expect_equal "a page that cannot be read fails" "$?" 1
says "shot" "hexlume: Couldn't read $data"
grep -q "^ *$((bad_spot - 4)) " "$scratch/out.txt" ||
  fail "shot: the rows before the bad spot are not shown: $(head -8 "$scratch/out.txt")"

expect_equal "the viewed file is unchanged" "$(cksum <"$data")" "$before"
finish

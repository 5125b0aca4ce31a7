#!/usr/bin/env bash
# hexlume shot -o opens its picture as the viewer's print opens its output:
# a FIFO nobody reads is refused at once instead of waiting for ever, and the
# picture is refused when it is the file the viewer holds open, whatever the
# viewed name names by then.
source "$(dirname "$0")/lib.sh"
shim=${3:?the library that renames a file at an open}
cd "$scratch" || exit 1

printf 'the viewed bytes\n' >viewed.bin
cp viewed.bin original.bin

mkfifo unread.fifo
timeout 20 "$hexlume" shot viewed.bin -o unread.fifo 2>err
status=$?
[ "$status" -ne 124 ] || fail "a picture into a FIFO nobody reads waited for a reader"
expect_equal "a picture into a FIFO nobody reads fails" "$status" 1
grep -q '^hexlume: cannot write unread.fifo' err || fail "the FIFO's refusal is said: $(cat err)"

# The open file is reached through a hard link; just before the picture is
# opened, another file is saved over the viewed name.
ln viewed.bin hard.png
printf 'saved over it\n' >newer.bin
LD_PRELOAD="$shim" HEXLUME_RENAME_WHEN_OPENING=hard.png \
  HEXLUME_RENAME_FROM=newer.bin HEXLUME_RENAME_TO=viewed.bin \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
  timeout 20 "$hexlume" shot viewed.bin -o hard.png 2>err
expect_equal "a picture into the open file, saved over by name meanwhile, fails" "$?" 1
cmp -s original.bin hard.png || fail "the open file was written over by the picture"
grep -q "^hexlume: Can't write the picture into the file being viewed hard.png" err ||
  fail "the refusal is said: $(cat err)"
expect_equal "the file saved over the viewed name is untouched" "$(cat viewed.bin)" "saved over it"

finish

#!/usr/bin/env bash
# Nothing the command writes lands on the file being viewed, however the
# output is named: the picture of shot and the output of dump are refused with
# exit 1 and a message, and the viewed file keeps every byte.
source "$(dirname "$0")/lib.sh"

original=$(make_file original.bin 'precious\n')
cd "$scratch"
cp original.bin viewed.bin
ln -s viewed.bin symbolic.bin
ln viewed.bin hard.bin

# name | command | output as given
while IFS='|' read -r name command output; do
  "$hexlume" $command viewed.bin -o "$output" >"$scratch/out" 2>"$scratch/err"
  expect_equal "$name: exit status" "$?" 1
  cmp -s original.bin viewed.bin || fail "$name: the viewed file was changed"
  grep -q "^hexlume: Can't .* into the file being viewed" "$scratch/err" ||
    fail "$name: no refusal on stderr: $(cat "$scratch/err")"
done <<CASES
a picture by the same relative name|shot|viewed.bin
a picture by the absolute name|shot|$scratch/viewed.bin
a picture through a symbolic link|shot|symbolic.bin
a picture through a hard link|shot|hard.bin
a picture by a roundabout name|shot|./../$(basename "$scratch")/viewed.bin
a dump by the same relative name|dump|viewed.bin
a dump by the absolute name|dump|$scratch/viewed.bin
a dump through a symbolic link|dump|symbolic.bin
a dump through a hard link|dump|hard.bin
CASES

"$hexlume" shot viewed.bin -o picture.png 2>"$scratch/err"
expect_equal "a picture into another file is written" "$?" 0
expect_equal "the picture is a PNG" "$(head -c 4 picture.png | od -An -c | tr -d ' ')" "211PNG"

# A longer file in its place is emptied before the picture, not written over in part.
head -c 100000 /dev/zero >picture.png
"$hexlume" shot viewed.bin -o picture.png 2>"$scratch/err"
[ "$(tail -c 4 picture.png | od -An -tx1 | tr -d ' ')" = "ae426082" ] ||
  fail "an older, longer file was not replaced by the picture"

finish

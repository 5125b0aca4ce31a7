#!/usr/bin/env bash
# A file the viewer could not open or write: after the viewer's own message,
# word for word, the command says why on a line of its own. A name cut short
# by the viewer's buffer is shown in whole characters.
source "$(dirname "$0")/lib.sh"

data=$(make_file data.bin 'some bytes')
mkdir "$scratch/folder"

# A file that cannot be viewed exits 2, as a usage error does; an output
# that cannot be written exits 1.
# name | command line | exit status | the message lines
while IFS='|' read -r name arguments status says; do
  eval "arguments=($arguments)"
  "$hexlume" "${arguments[@]}" >/dev/null 2>"$scratch/err"
  expect_equal "$name: exit status" "$?" "$status"
  expect_text "$name: the messages" "$(cat "$scratch/err")" "$(printf "$says")"
done <<CASES
a folder viewed|dump "$scratch/folder"|2|hexlume: Couldn't open $scratch/folder\nhexlume: not a file
a folder searched|find "$scratch/folder" x|2|hexlume: Couldn't open $scratch/folder\nhexlume: not a file
a folder listed|chunks "$scratch/folder"|2|hexlume: Couldn't open $scratch/folder\nhexlume: not a file
a folder as the output|dump "$data" -o "$scratch/folder"|1|hexlume: Couldn't write $scratch/folder\nhexlume: not a file
an output in a missing folder|dump "$data" -o "$scratch/none/out.txt"|1|hexlume: Couldn't write $scratch/none/out.txt\nhexlume: no such folder
an output in a file taken for a folder|dump "$data" -o "$data/out.txt"|1|hexlume: Couldn't write $data/out.txt\nhexlume: no such folder
CASES

# A name longer than the viewer's buffer of 255 bytes, cut by it in the
# middle of a two-byte character: the half character is not shown.
folder="$scratch/"
[ $(((255 - ${#folder}) % 2)) -eq 1 ] || folder="$scratch/a"
whole=$(((255 - ${#folder}) / 2))
long="$folder$(printf 'é%.0s' {1..150}).txt"
"$hexlume" dump "$data" -o "$long" 2>"$scratch/err"
expect_equal "a name longer than the buffer: exit status" "$?" 1
expect_text "a name longer than the buffer: the messages" "$(cat "$scratch/err")" \
  "hexlume: Couldn't write $folder$(printf 'é%.0s' $(seq $whole))
hexlume: name too long"

# Permission is not the owner's to deny when the tests run as root: then the
# command runs as nobody.
if [ "$platform" = linux ]; then
  as_user=()
  [ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 "$scratch"
  mkdir "$scratch/closed"
  cp "$data" "$scratch/closed.bin"
  chmod 555 "$scratch/closed"
  chmod 000 "$scratch/closed.bin"
  while IFS='|' read -r name arguments status says; do
    eval "arguments=($arguments)"
    "${as_user[@]}" "$hexlume" "${arguments[@]}" >/dev/null 2>"$scratch/err"
    expect_equal "$name: exit status" "$?" "$status"
    expect_text "$name: the messages" "$(cat "$scratch/err")" "$(printf "$says")"
  done <<CASES
a file nobody may read|dump "$scratch/closed.bin"|2|hexlume: Couldn't open $scratch/closed.bin\nhexlume: permission denied
an output in a folder nobody may write in|dump "$data" -o "$scratch/closed/out.txt"|1|hexlume: Couldn't write $scratch/closed/out.txt\nhexlume: permission denied
an output nobody may write|dump "$data" -o "$scratch/closed.bin"|1|hexlume: Couldn't write $scratch/closed.bin\nhexlume: permission denied
CASES
  chmod 700 "$scratch/closed" "$scratch/closed.bin"
fi

# A Windows console shows the messages' names in any language as they are
# (the terminal here stands for it, through Wine, whose console gives
# characters beyond 16 bits as two replacement characters).
if [ "$platform" = windows ]; then
  named="$scratch/Отчёт é"
  mkdir "$named"
  LC_ALL=C.UTF-8 script -qec "$(printf '%q dump %q' "$hexlume" "$named")" /dev/null \
    </dev/null >"$scratch/console"
  grep -qF "hexlume: Couldn't open $named" "$scratch/console" ||
    fail "the console shows the name as it is: $(cat -v "$scratch/console")"
fi

finish

#!/usr/bin/env bash
# Bad command lines: a one-line error and the usage on stderr, exit 2, never a
# hang; and the help of every subcommand.
source "$(dirname "$0")/lib.sh"

file=$(make_file data.bin 'some bytes')
long_name=$(printf 'x%.0s' {1..300})
long_pattern=$(printf 'p%.0s' {1..64})

# name | arguments (word-split by eval) | what the error line says
while IFS='|' read -r name arguments says; do
  eval "words=($arguments)"
  [ "$platform" = windows ] && [ "${words[0]:-}" = view ] && continue  # no view there
  timeout 20 "$hexlume" "${words[@]}" >"$scratch/out" 2>"$scratch/err"
  status=$?
  expect_equal "$name: exit status" "$status" 2
  head -1 "$scratch/err" | grep -q "^hexlume.*$says" ||
    fail "$name: error line '$(head -1 "$scratch/err")' does not say '$says'"
  tr -d '\r' <"$scratch/err" | grep -q "^usage: hexlume\|^usage:$" || fail "$name: no usage on stderr"
  [ -s "$scratch/out" ] && fail "$name: wrote to stdout"
  grep -q $'\e' "$scratch/err" && fail "$name: a raw escape byte reached stderr"
done <<CASES
no command||no command given
an unknown command|frobnicate|unknown command 'frobnicate'
an unknown option|dump $file --colour|unknown option --colour
a missing value|dump $file --columns|--columns needs a value
a number that does not parse|dump $file --at 12ab|--at is not a number: '12ab'
a number out of range|dump $file --columns 0|--columns must be from 1 to 16
a negative offset|find $file --at -5 x|--at must be from 0
an unknown type|dump $file --type quad|--type must be one of byte|word|long|float|double
an unknown byte order|find $file --order middle x|--order must be one of intel|motorola|little|big
an unknown field|dump $file --fields pos,hex|--fields must be one of pos|buf|text
a file that does not exist|dump $scratch/missing.bin|cannot find $scratch/missing.bin
no file|dump|no FILE given
a second file|dump $file $file|unexpected argument
a name the viewer would cut short|dump $scratch/$long_name|FILE is longer than the viewer's 254 characters
find without a pattern|find $file|FILE and PATTERN are both needed
an empty pattern|find $file ''|PATTERN is empty
a pattern longer than the search field|find $file $long_pattern|PATTERN is longer than the viewer's 63 characters
an unknown search mode|find $file --mode regex x|--mode must be one of text|hex|current
a shot with nothing to write|shot $file|give -o PANEL.png, --text or both
an unknown key name|shot $file --text --keys 'w PageDown'|unknown key 'PageDown'
a jump that does not parse|shot $file --text --jump 0x1g|--jump is not a number: '0x1g'
a page offset with the whole file|dump $file --at 16 --range file|--at gives the page to print
a name with control bytes, escaped|dump $scratch/$'f\e[2J'|cannot find $scratch/f\\\\x1B\[2J
a module file that does not exist|view $file --plugin $scratch/none.so|cannot find $scratch/none.so
a flag given a value|find $file --all=yes x|--all takes no value
CASES

# The viewer's own message names the file as it was given, control bytes
# escaped. Windows allows no control bytes in names.
if [ "$platform" = linux ]; then
  mkdir "$scratch/"$'folder\e[2J'
  "$hexlume" dump "$scratch/"$'folder\e[2J' 2>"$scratch/err"
  expect_equal "a message naming a file with control bytes" "$(cat "$scratch/err")" \
    "hexlume: Couldn't open $scratch/folder\x1B[2J
hexlume: not a file"
fi

for command in view shot dump find; do
  help=$("$hexlume" "$command" --help)
  expect_equal "$command --help exits 0" "$?" 0
  grep -q "^usage: hexlume $command" <<<"$help" || fail "$command --help shows no usage"
done
"$hexlume" --help | grep -q "hexlume COMMAND --help" || fail "hexlume --help lists no commands"
# --help lists the commands this build has: the Windows command has no view.
listed=$("$hexlume" --help | tr -d '\r' | sed -n 's/^  hexlume \([a-z]*\) .*/\1/p')
expected="view shot dump find chunks"
[ "$platform" = windows ] && expected="shot dump find chunks"
expect_equal "hexlume --help lists the commands of this build" "$(echo $listed)" "$expected"

if [ "$platform" = windows ]; then
  "$hexlume" view "$file" 2>"$scratch/err"
  expect_equal "view where there is no terminal viewer: exit status" "$?" 2
  grep -q "^hexlume view: this build has no terminal viewer; use shot, dump, find or chunks" \
    "$scratch/err" ||
    fail "view says why it does not run: $(cat "$scratch/err")"
fi

finish

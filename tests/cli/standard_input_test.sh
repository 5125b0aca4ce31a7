#!/usr/bin/env bash
# dump - and find - read standard input through a private copy that nothing
# outside the command can see, and that nothing outlives, Ctrl-C included.
source "$(dirname "$0")/lib.sh"
export TMPDIR=$scratch/tmp
mkdir "$TMPDIR"

data=$scratch/data.bin
head -c 200000 /dev/urandom >"$data"
printf NEEDLE | dd of="$data" bs=1 seek=150000 conv=notrunc status=none

# name | command reading the file | the same reading standard input
while IFS='|' read -r name from_file from_input; do
  expected=$(eval "$from_file")
  actual=$(eval "$from_input")
  expect_equal "$name" "$actual" "$expected"
  [ -n "$expected" ] || fail "$name: the file gives nothing to compare"
done <<'CASES'
dump from a pipe|"$hexlume" dump "$data" --type long|cat "$data" | "$hexlume" dump - --type long
dump of a page from a redirection|"$hexlume" dump "$data" --at 149990|"$hexlume" dump - --at 149990 <"$data"
find from a pipe|"$hexlume" find "$data" --all NEEDLE|cat "$data" | "$hexlume" find - --all NEEDLE
empty input|echo "Hexlume Output"|"$hexlume" dump - </dev/null
CASES
expect_equal "no copy left behind" "$(ls -A "$TMPDIR")" ""

# Interrupted while the copy is being made: the writer stays open, so the
# command waits for more until Ctrl-C (SIGINT) comes.
# Job control on: a background command of a script would otherwise ignore
# SIGINT, as a command started from a terminal does not.
mkfifo "$scratch/fifo"
set -m
"$hexlume" dump - <"$scratch/fifo" >/dev/null 2>&1 &
command_pid=$!
set +m
exec 7>"$scratch/fifo"
head -c 100000 "$data" >&7
# The copy exists, open in the command, before the interruption.
until ls -l "/proc/$command_pid/fd" 2>/dev/null | grep -q "$TMPDIR/hexlume-stdin"; do
  kill -0 "$command_pid" 2>/dev/null || break
  sleep 0.1
done
ls -l "/proc/$command_pid/fd" 2>/dev/null | grep -q "$TMPDIR/hexlume-stdin" ||
  fail "the command holds no copy of its input"
expect_equal "the copy has no name while the command runs" "$(ls -A "$TMPDIR")" ""
kill -INT "$command_pid"
wait "$command_pid"
expect_equal "Ctrl-C stops the command" "$?" $((128 + 2))
exec 7>&-
expect_equal "no copy left after Ctrl-C" "$(ls -A "$TMPDIR")" ""

# Standard input that cannot hold a copy: a folder that cannot be written.
TMPDIR=$scratch/missing "$hexlume" dump - </dev/null >/dev/null 2>"$scratch/err"
expect_equal "no temporary folder exits 1" "$?" 1
grep -q "^hexlume dump: cannot make a temporary file in $scratch/missing" "$scratch/err" ||
  fail "no temporary folder is reported: $(cat "$scratch/err")"

finish

#!/usr/bin/env bash
# What the commands write to standard output reaches it as given, whatever it
# is (a file, a socket, a full device, nothing at all), byte for byte as a
# pipe gets it, and a write that fails is said and ends the command non-zero.
source "$(dirname "$0")/lib.sh"

data=$(make_file data.bin 'hello, world\n')
dump_text=$({ printf 'Hexlume Output\n'; expected_dump "$data" 16 byte 0 intel 0 13 7; } | as_text)

# A file that does not end in a line end gets the dump right after its last byte.
{ printf abc; "$hexlume" dump "$data"; } >"$scratch/out"
expect_equal "standard output redirected to a file gets what a pipe gets" \
  "$(cat "$scratch/out")" "abc$dump_text"

# Where standard output is a file at its end after a whole line, or a device,
# the viewer writes it itself: what comes before and after stays in order.
{ printf 'head\n'; "$hexlume" dump "$data"; printf 'tail\n'; } >"$scratch/out"
expect_equal "a dump between other lines of the same file" \
  "$(cat "$scratch/out")" "$(printf 'head\n%s\ntail' "$dump_text")"
printf 'kept\n' >"$scratch/out"
"$hexlume" dump "$data" >>"$scratch/out"
expect_equal "a dump added to a file" "$(cat "$scratch/out")" "$(printf 'kept\n%s' "$dump_text")"
"$hexlume" dump "$data" >/dev/null
expect_equal "a dump into a device" "$?" 0
tree=$(printf 'FORM\0\0\0\14TESTAAAA\0\0\0\0' >"$scratch/tiny.iff" &&
  { "$hexlume" chunks "$scratch/tiny.iff" "$scratch/tiny.iff"; printf 'end\n'; } >"$scratch/out" &&
  tr -d '\r' <"$scratch/out")
expect_equal "two trees and what follows them, each in its place" "$tree" \
  "$scratch/tiny.iff:
0 FORM 12 TEST
  12 AAAA 0
$scratch/tiny.iff:
0 FORM 12 TEST
  12 AAAA 0
end"

# A socket has no name to open again (Node.js's child_process hands one over).
if [ "$platform" = linux ]; then
  python3 - "$hexlume" "$data" >"$scratch/out" 2>"$scratch/err" <<'PY'
import socket, subprocess, sys
mine, theirs = socket.socketpair()
command = subprocess.Popen([sys.argv[1], "dump", sys.argv[2]], stdout=theirs)
theirs.close()
received = b""
while chunk := mine.recv(65536):
    received += chunk
sys.stdout.buffer.write(received)
sys.exit(command.wait())
PY
  expect_equal "a dump into a socket succeeds" "$?" 0
  expect_equal "a socket gets the whole dump" "$(cat "$scratch/out")" "$dump_text"
fi

# name | command line, with the output that cannot be written
while IFS='|' read -r name arguments; do
  eval "arguments=($arguments)"
  "$hexlume" "${arguments[@]}" >/dev/full 2>"$scratch/err"
  status=$?
  [ "$status" -ne 0 ] || fail "$name: exit status 0 though nothing was written"
  grep -q '^hexlume: cannot write to standard output' "$scratch/err" ||
    fail "$name: no message says so: $(cat "$scratch/err")"
done <<CASES
a hit that cannot be written|find "$data" world
every hit, none written|find --all "$data" o
the canvas text that cannot be written|shot "$data" --text
a dump that cannot be written|dump "$data"
CASES

# name | command line; nothing can be written where there is no standard output
while IFS='|' read -r name arguments; do
  eval "arguments=($arguments)"
  "$hexlume" "${arguments[@]}" >&- 2>"$scratch/err"
  [ "$?" -ne 0 ] || fail "$name: exit status 0 with standard output closed"
  expect_text "$name: the message" "$(cat "$scratch/err")" "hexlume: standard output is closed"
done <<CASES
a dump with standard output closed|dump "$data"
a search with standard output closed|find "$data" world
the canvas text with standard output closed|shot "$data" --text
CASES
cmp -s "$data" <(printf 'hello, world\n') || fail "the viewed file was changed"

# Output that goes elsewhere needs no standard output.
"$hexlume" dump "$data" -o "$scratch/named.txt" >&- 2>"$scratch/err"
expect_equal "a dump into a named file with standard output closed succeeds" "$?" 0
expect_equal "the named file gets the dump" "$(cat "$scratch/named.txt")" "$dump_text"

# Windows: the dump reaches standard output through a file of the command's
# own in the temporary folder, which nothing may leave behind: not a dump
# that ends, fails or is stopped. A file still held open by a process (of a
# command that runs beside this one) is not left behind.
if [ "$platform" = windows ]; then
  prefix=$(sed -n 's/.*windows-run \([^ ]*\) .*/\1/p' "$hexlume")
  temporary="$prefix/drive_c/users/$(id -un)/Temp"
  left_behind() {
    find "$temporary" -maxdepth 1 -type f | sort >"$scratch/after"
    find /proc/[0-9]*/fd -lname "$temporary/*" -printf '%l\n' 2>/dev/null | sort -u >"$scratch/held"
    comm -13 "$scratch/before" "$scratch/after" | comm -23 - "$scratch/held"
  }
  find "$temporary" -maxdepth 1 -type f | sort >"$scratch/before"
  head -c 3000000 /dev/zero >"$scratch/zeros.bin"
  # The stopped one first: Wine's server has done with it by the time it has
  # served the commands after it.
  mkfifo "$scratch/dump.fifo"
  "$hexlume" dump "$scratch/zeros.bin" >"$scratch/dump.fifo" 2>/dev/null &
  dumping=$!
  head -c 1 "$scratch/dump.fifo" >/dev/null
  kill -KILL "$dumping" 2>/dev/null
  wait "$dumping" 2>/dev/null
  "$hexlume" dump "$data" >/dev/null 2>&1
  "$hexlume" dump "$data" >/dev/full 2>/dev/null
  "$hexlume" dump "$scratch" 2>/dev/null
  "$hexlume" dump "$scratch/zeros.bin" 2>/dev/null | head -1 >/dev/null
  expect_equal "nothing is left in the temporary folder" "$(left_behind)" ""
fi

finish

# Shared by the command's tests: the command under test and the platform it
# was built for (linux or windows), a scratch folder, checks that name the
# case that failed, and an independent typed dump.
set -uo pipefail
hexlume=${1:?the hexlume command}
platform=${2:-linux}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_equal NAME ACTUAL EXPECTED
expect_equal() {
  if [ "$2" != "$3" ]; then
    fail "$1"
    diff <(printf '%s\n' "$3") <(printf '%s\n' "$2") | head -20 >&2
  fi
}

# Lines as the command writes text: ended by CR LF on Windows.
as_text() {
  if [ "$platform" = windows ]; then sed 's/$/\r/'; else cat; fi
}

# expect_text NAME ACTUAL EXPECTED: EXPECTED's lines with the platform's line ends.
expect_text() {
  expect_equal "$1" "$2" "$(printf '%s\n' "$3" | as_text)"
}

finish() {
  [ "$failures" -eq 0 ] && echo "all cases passed" && exit 0
  echo "$failures case(s) failed" >&2
  exit 1
}

# Bytes from a printf format into a file of the scratch folder; prints its path.
make_file() {
  printf "$2" >"$scratch/$1"
  echo "$scratch/$1"
}

# The print file's dump lines built from the bytes alone (od, then awk):
# expected_dump FILE COLUMNS TYPE UNSIGNED ORDER START COUNT FIELDS
# TYPE byte|word|long, ORDER intel|motorola, FIELDS a sum of 1 pos, 2 buf, 4 text.
expected_dump() {
  od -An -v -tu1 -w1 "$1" | awk -v columns="$2" -v type="$3" -v unsigned="$4" -v order="$5" \
    -v start="$6" -v count="$7" -v fields="$8" '
    { bytes[n++] = $1 + 0 }
    function element(at, size,   value, i) {
      value = 0
      for (i = 0; i < size; i++)
        value = value * 256 + bytes[order == "motorola" ? at + i : at + size - 1 - i]
      if (!unsigned && value >= 2 ^ (8 * size - 1)) value -= 2 ^ (8 * size)
      return value
    }
    END {
      size = type == "word" ? 2 : type == "long" ? 4 : 1
      width = size == 2 ? 6 : size == 4 ? 12 : 3
      stop = start + count > n ? n : start + count
      for (row = start; row < stop; row += columns) {
        length_ = stop - row < columns ? stop - row : columns
        line = ""
        if (fields % 2 >= 1) line = line sprintf("   %10d", row)
        if (fields % 4 >= 2) {
          values = ""
          for (i = 0; size > 1 && i + size <= length_; i += size) values = values sprintf("%" width ".0f", element(row + i, size))
          for (; i < length_; i++) values = values sprintf(" %02X", bytes[row + i])
          line = line sprintf("   %-" (3 * columns) "s", values)
        }
        if (fields % 8 >= 4) {
          text = ""
          for (i = 0; i < length_; i++) {
            b = bytes[row + i]
            text = text (b >= 32 && b <= 126 ? sprintf("%c", b) : " ")
          }
          line = line "   " text
        }
        print line
      }
    }'
}

# A copy of BUILD's install script that keeps its manifest in the scratch
# folder, as `cmake --install` would leave it in the build tree; prints the
# folder that holds it.
scratch_install_script() {
  local build=$1 folder=$scratch/install-script
  mkdir -p "$folder"
  sed "s|file(WRITE \"$build/|file(WRITE \"$folder/|" "$build/cmake_install.cmake" \
    >"$folder/cmake_install.cmake"
  echo "$folder"
}

# The values at an offset as C's printf writes them (Python's % formatting is
# C's), every type in one byte order on one line; a NaN without its sign and
# minus infinity as -INF, as the dump writes them.
# expected_values FILE OFFSET ORDER (intel|motorola)
expected_values() {
  python3 - "$@" <<'PY'
import math, struct, sys
path, offset, order = sys.argv[1], int(sys.argv[2]), sys.argv[3]
with open(path, "rb") as f:
    f.seek(offset)
    data = f.read(8)
end = "<" if order == "intel" else ">"
def real(value, precision):
    if math.isnan(value): return "NAN"
    if math.isinf(value): return "INF" if value > 0 else "-INF"
    return "%.*g" % (precision, value)
def ident(raw):
    return "".join("\\" + chr(b) if chr(b) in '\\"' else chr(b) if 33 <= b <= 126 else "\\x%02X" % b
                   for b in raw)
words = []
if len(data) >= 2:
    words += ["s16 %d" % struct.unpack(end + "h", data[:2]), "u16 %u" % struct.unpack(end + "H", data[:2])]
if len(data) >= 4:
    words += ["s32 %d" % struct.unpack(end + "i", data[:4]), "u32 %u" % struct.unpack(end + "I", data[:4]),
              "f32 " + real(struct.unpack(end + "f", data[:4])[0], 9)]
if len(data) >= 8:
    words += ["f64 " + real(struct.unpack(end + "d", data[:8])[0], 17)]
if len(data) >= 4:
    words += ["id " + ident(data[:4])]
print(" ".join(words))
PY
}

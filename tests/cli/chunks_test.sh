#!/usr/bin/env bash
# hexlume chunks: the chunk tree of files made here by other programs
# (Python's wave module, zlib, struct), their problems and the exit status.
source "$(dirname "$0")/lib.sh"

python3 - "$scratch" <<'PY'
import json, struct, sys, wave, zlib
folder = sys.argv[1]
def write(name, data):
    with open(f"{folder}/{name}", "wb") as f:
        f.write(data)
def even(data): return data + b"\0" * (len(data) % 2)
def iff(tag, data): return tag + struct.pack(">I", len(data)) + even(data)
def sub(tag, data): return tag + struct.pack(">H", len(data)) + even(data)
def name(text): return even(text + b"\0")

with wave.open(f"{folder}/tone.wav", "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000)
    w.writeframes(struct.pack("<5h", 0, 900, 1800, 900, 0))
tone = open(f"{folder}/tone.wav", "rb").read()
write("cut.wav", tone[:-3])

def png_chunk(tag, data): return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
png = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 0, 0, 0, 0)) +
       png_chunk(b"IDAT", zlib.compress(b"\0\x10\x20\0\x30\x40")) + png_chunk(b"IEND", b""))
write("grey.png", png)
bad = bytearray(png); bad[8 + 8 + 13 + 1] ^= 1
write("crc.png", bytes(bad))

text = json.dumps({"asset": {"version": "2.0"}}).encode()
text += b" " * (-len(text) % 4)
body = struct.pack("<I", len(text)) + b"JSON" + text + struct.pack("<I", 3) + b"BIN\0" + b"\1\2\3"
write("model.glb", b"glTF" + struct.pack("<II", 2, 12 + len(body)) + body)
body = body[:-11] + struct.pack("<I", 7) + b"BIN\0" + b"\1\2\3"
write("short.glb", b"glTF" + struct.pack("<II", 2, 12 + len(body)) + body)

blok = sub(b"BLOK", sub(b"IMAP", name(b"\x80") + sub(b"ENAB", b"\0\1")) + sub(b"TMAP", sub(b"SIZE", b"\1" * 12)))
surf = iff(b"SURF", name(b"Wood") + name(b"") + sub(b"COLR", b"\2" * 14) + blok)
write("box.lwo", iff(b"FORM", b"LWO2" + iff(b"TAGS", b"Wood\0") + iff(b"PNTS", b"\3" * 24) +
                      iff(b"POLS", b"FACE\0\3\0\0\0") + surf))
write("old.lwo", iff(b"FORM", b"LWOB" + iff(b"PNTS", b"\4" * 12) +
                      iff(b"SURF", name(b"Plain") + sub(b"COLR", b"\5\5\5\0"))))
write("leftover.iff", iff(b"FORM", b"ILBM" + iff(b"BMHD", b"\0" * 20) + b"\0\0\0"))
write("text.txt", b"no chunks here\n")

# Every other kind of problem, where the line shows a size the walk does not take.
write("unknown.iff", iff(b"FORM", b"TEST" + b"AAAA\xff\xff\xff\xff" + b"aaaa"))
write("cut.iff", b"FORM" + struct.pack(">I", 100) + b"TESTAAAA\0\0")
write("empty.iff", iff(b"FORM", b"TESTxyz"))
write("odd.iff", b"FORM" + struct.pack(">I", 17) + b"TESTAAAA" + struct.pack(">I", 5) + b"aaaaa")
write("long.glb", b"glTF" + struct.pack("<II", 2, 40) + struct.pack("<I", 4) + b"JSON{}  ")
write("below.glb", b"glTF" + struct.pack("<II", 2, 8))
deep = iff(b"FORM", b"DEEP" + iff(b"LEAF", b"x"))
for _ in range(17): deep = iff(b"LIST", b"DEEP" + deep)
write("deep.iff", deep)
PY

# name | file | options | status | tree
while IFS='|' read -r name file options status; do
  [ -n "$name" ] || continue  # the end of the last case's tree
  IFS= read -r -d '#' tree
  actual=$("$hexlume" chunks "$scratch/$file" $options 2>/dev/null)
  actual_status=$?
  tree=${tree#$'\n'}
  tree=${tree%$'\n'}
  if [ -z "$tree" ]; then
    expect_equal "$name" "$actual" ""  # no line at all, so no line end either
  else
    expect_text "$name" "$actual" "$tree"
  fi
  expect_equal "$name: exit status" "$actual_status" "$status"
done <<'CASES'
a WAV from Python's wave module|tone.wav||0
0 RIFF 46 WAVE
  12 fmt\x20 16 1 channel 8000 Hz
  36 data 10
#a PNG from zlib and struct|grey.png||0
8 IHDR 13 2 x 2
33 IDAT 14
59 IEND 0
#a GLB with its chunks padded and not|model.glb||0
0 glTF 63
  12 JSON 32
  52 BIN\x00 3 ! length not a multiple of 4
#the same GLB checked|model.glb|--check|1
0 glTF 63
  12 JSON 32
  52 BIN\x00 3 ! length not a multiple of 4
#a GLB chunk with two problems tells both|short.glb|--check|1
0 glTF 63
  12 JSON 32
  52 BIN\x00 7 ! runs past its parent, length not a multiple of 4
#a LightWave object with a surface and its block|box.lwo||0
0 FORM 150 LWO2
  12 TAGS 5 1 tag
  26 PNTS 24 2 points
  58 POLS 9 FACE
  76 SURF 74 "Wood"
    92 COLR 14
    112 BLOK 40
      118 IMAP 10
        126 ENAB 2
      134 TMAP 18
        140 SIZE 12
#an older LightWave object|old.lwo||0
0 FORM 48 LWOB
  12 PNTS 12 1 point
  32 SURF 16 "Plain"
    46 COLR 4
#a PNG with one CRC byte changed|crc.png||0
8 IHDR 13 2 x 2 ! CRC mismatch
33 IDAT 14
59 IEND 0
#the changed PNG checked|crc.png|--check|1
8 IHDR 13 2 x 2 ! CRC mismatch
33 IDAT 14
59 IEND 0
#a WAV cut short|cut.wav|--check|1
0 RIFF 46 WAVE ! runs past the end of the file
  12 fmt\x20 16 1 channel 8000 Hz
  36 data 10 ! runs past the end of the file
#bytes left over after the last chunk|leftover.iff|--check|1
0 FORM 35 ILBM
  12 BMHD 20 ! 3 bytes left over after it
#a size of 0xFFFFFFFF is the field's, not the walk's|unknown.iff|--check|1
0 FORM 16 TEST
  12 AAAA 4294967295 ! size 0xFFFFFFFF
#a header cut short has no size|cut.iff|--check|1
0 FORM 100 TEST ! runs past the end of the file
  12 AAAA ? ! header cut short by the end of the file
#too few bytes for a sub-chunk|empty.iff|--check|1
0 FORM 7 TEST ! 3 bytes left over inside
#an odd size without its pad byte|odd.iff|--check|1
0 FORM 17 TEST ! pad byte missing
  12 AAAA 5 ! pad byte missing
#a GLB longer than its file|long.glb|--check|1
0 glTF 40 ! runs past the end of the file, length is not the file's size
  12 JSON 4
#a GLB length below its own header's 12 bytes is the field's|below.glb|--check|1
0 glTF 8 ! length is not the file's size
#nesting past the deepest level kept, its line too long for the row|deep.iff|--check|1
0 LIST 218 DEEP
  12 LIST 206 DEEP
    24 LIST 194 DEEP
      36 LIST 182 DEEP
        48 LIST 170 DEEP
          60 LIST 158 DEEP
            72 LIST 146 DEEP
              84 LIST 134 DEEP
                96 LIST 122 DEEP
                  108 LIST 110 DEEP
                    120 LIST 98 DEEP
                      132 LIST 86 DEEP
                        144 LIST 74 DEEP
                          156 LIST 62 DEEP
                            168 LIST 50 DEEP
                              180 LIST 38 DEEP ! nested deeper than 16
#a file without chunks|text.txt||1
#
CASES

"$hexlume" chunks "$scratch/missing.lwo" >/dev/null 2>&1
expect_equal "a file that is not there" "$?" 2

# Several files: each tree under its name, the worst status of them, a
# missing one said and passed over.
actual=$("$hexlume" chunks "$scratch/odd.iff" "$scratch/missing.lwo" "$scratch/old.lwo" 2>"$scratch/err")
expect_equal "several files: the worst status" "$?" 2
expect_text "several files: each tree under its name" "$actual" "$scratch/odd.iff:
0 FORM 17 TEST ! pad byte missing
  12 AAAA 5 ! pad byte missing
$scratch/old.lwo:
0 FORM 48 LWOB
  12 PNTS 12 1 point
  32 SURF 16 \"Plain\"
    46 COLR 4"
grep -q "^hexlume chunks: cannot find $scratch/missing.lwo" "$scratch/err" ||
  fail "several files: the missing one is not said: $(cat "$scratch/err")"
# - is standard input, where the command reads it (not on Windows).
if [ "$platform" = linux ]; then
  expect_text "standard input listed as -" "$("$hexlume" chunks - "$scratch/odd.iff" <"$scratch/old.lwo")" "-:
0 FORM 48 LWOB
  12 PNTS 12 1 point
  32 SURF 16 \"Plain\"
    46 COLR 4
$scratch/odd.iff:
0 FORM 17 TEST ! pad byte missing
  12 AAAA 5 ! pad byte missing"
fi
"$hexlume" chunks "$scratch/box.lwo" "$scratch/text.txt" >/dev/null 2>&1
expect_equal "several files: no chunks in one is status 1" "$?" 1

# --only: the chunks of those IDs, each under the chunks that hold it.
expect_text "--only keeps the IDs and what holds them" \
  "$("$hexlume" chunks "$scratch/box.lwo" --only PNTS,SIZE 2>&1)" "0 FORM 150 LWO2
  26 PNTS 24 2 points
  76 SURF 74 \"Wood\"
    112 BLOK 40
      134 TMAP 18
        140 SIZE 12"
expect_text "--only names an ID without its trailing blank" \
  "$("$hexlume" chunks "$scratch/tone.wav" --only fmt 2>&1)" "0 RIFF 46 WAVE
  12 fmt\\x20 16 1 channel 8000 Hz"
"$hexlume" chunks >/dev/null 2>&1
expect_equal "no file given" "$?" 2

finish

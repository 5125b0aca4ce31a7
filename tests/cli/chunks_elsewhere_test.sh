#!/usr/bin/env bash
# hexlume chunks on files written by programs of their own (sox, libsndfile,
# pngcrush, libwebp's tools, gltfpack), each tree and exit status checked
# against a small reader here that walks the bytes by the formats' rules.
source "$(dirname "$0")/lib.sh"

producers=(sox sndfile-metadata-set sndfile-convert pngcrush cwebp dwebp webpmux img2webp gltfpack)
for tool in "${producers[@]}"; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-packages installs it)"
done
[ "$failures" -eq 0 ] || finish

hexlume=$(realpath "$hexlume")
cd "$scratch" || exit 1
# produce FILE COMMAND...: a producer's run that must leave its file.
produce() {
  local file=$1
  shift
  "$@" >>producers.log 2>&1 && [ -s "$file" ] || fail "$* did not write $file"
}

# Sound: odd counts of 8-bit samples, so data chunks have odd sizes and pad bytes.
produce tone.wav sox -r 8000 -n -b 8 -c 1 tone.wav synth 7s sine 440
# sox leaves SSND's pad byte out of the FORM's size, so the byte lies past the
# FORM's end: the file's own fault, and shown as one.
produce tone.aiff sox -r 8000 -n -b 8 -c 1 --comment "A tone" tone.aiff synth 7s sine 440
produce tone.aifc sox -r 8000 -n -b 16 -c 1 tone.aifc synth 7s sine 440
produce tone.8svx sox -r 8000 -n -b 8 -c 1 tone.8svx synth 7s sine 440
head -c 100 tone.8svx >cut.8svx
produce tagged.wav sndfile-metadata-set --str-title Odd --str-artist Hexlume --str-comment "A tone" \
  tone.wav tagged.wav
produce float.wav sndfile-convert -float32 tone.wav float.wav

# Pictures: a seed of noisy RGBA pixels that pngcrush writes again with text
# chunks and small IDATs, and libwebp's tools turn into WebP with alpha,
# metadata of odd sizes, and frames.
python3 - <<'PY' || fail "the seed picture was not made"
import hashlib, struct, zlib
width = height = 16
noise = b"".join(hashlib.sha256(bytes([n])).digest() for n in range(height * 2))
rows = b"".join(b"\0" + noise[y * 64:y * 64 + 64] for y in range(height))
def chunk(tag, data): return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
with open("seed.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
produce crushed.png pngcrush -q -max 500 -g 0.45455 -text b Title "Odd one" \
  -ztxt b Comment "made by pngcrush" -itxt b Author "" "" Hexlume seed.png crushed.png
# The last byte of the last IDAT's data, just before its CRC and IEND.
produce crc.png cp crushed.png crc.png
printf '\x55' | dd of=crc.png bs=1 seek=$(($(stat -c %s crc.png) - 17)) conv=notrunc 2>/dev/null
produce lossy.webp cwebp -quiet -q 50 -noalpha crushed.png -o lossy.webp
produce lossless.webp cwebp -quiet -lossless crushed.png -o lossless.webp
produce alpha.webp cwebp -quiet -q 50 crushed.png -o alpha.webp
printf 'Exif\0\0MM\0*\0\0\0\10\0\0\0' >exif.bin                    # 17 bytes
printf '<x:xmpmeta xmlns:x="adobe:ns:meta/"/>' >xmp.xml             # 37 bytes
produce exif.webp webpmux -set exif exif.bin alpha.webp -o exif.webp
produce meta.webp webpmux -set xmp xmp.xml exif.webp -o meta.webp
produce icc.webp webpmux -set icc exif.bin lossy.webp -o icc.webp
head -c -10 meta.webp >cut.webp  # inside the XMP metadata
produce back.png dwebp -quiet lossy.webp -o back.png
produce anim.webp img2webp -loop 2 -lossy crushed.png -d 80 -lossless back.png -o anim.webp

# A model: one triangle that gltfpack writes as GLB, packed and not.
printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1\n' >tri.obj
produce tri.glb gltfpack -i tri.obj -o tri.glb
produce plain.glb gltfpack -noq -i tri.obj -o plain.glb
produce junk.glb cp tri.glb junk.glb
printf '\n\n\n' >>junk.glb

# The trees as the bytes give them: FILE.tree beside each FILE.
python3 - <<'PY' || fail "the reader of the bytes failed"
import glob, struct, zlib
def ident(raw): return "".join(chr(b) if 33 <= b <= 126 else "\\x%02X" % b for b in raw)
# header size, ID at, size at, byte order, pad to even, trailer, and the IDs
# that hold chunks, each with the bytes before them (a shown type, or a
# WebP frame's 16-byte header)
IFF = (8, 0, 4, ">", True, 0, {b"FORM": "type", b"LIST": "type", b"CAT ": "type"})
RIFF = (8, 0, 4, "<", True, 0, {b"RIFF": "type", b"LIST": "type", b"ANMF": 16})
PNG = (8, 4, 0, ">", False, 4, {})
GLB = (8, 4, 0, "<", False, 0, {})
whole_file = float("inf")  # a top level ends where the file does, with no parent to run past

def walk(data, start, end, rules, depth, lines):
    header, id_at, size_at, order, pad, trailer, containers = rules
    at = start
    while at < min(end, len(data)):
        assert min(end, len(data)) - at >= header, "bytes too few for a header: no case here has them"
        tag = data[at + id_at:at + id_at + 4]
        size = struct.unpack(order + "I", data[at + size_at:at + size_at + 4])[0]
        line, problems = "  " * depth + "%d %s %d" % (at, ident(tag), size), []
        # What the first bytes tell of a PNG's image and a WAV's sound.
        head = data[at + header:min(at + header + size, end, len(data))]
        if rules is PNG and tag == b"IHDR" and len(head) >= 8:
            line += " %d x %d" % struct.unpack(">II", head[:8])
        if rules is RIFF and tag == b"fmt " and len(head) >= 8:
            channels, rate = struct.unpack("<HI", head[2:8])
            line += " %d channel%s %d Hz" % (channels, "" if channels == 1 else "s", rate)
        data_end = at + header + size
        body_end = data_end + trailer
        next_at = body_end + (size & 1 if pad else 0)
        if body_end > end: problems.append("runs past its parent")
        elif body_end > len(data): problems.append("runs past the end of the file")
        elif next_at > min(end, len(data)): problems.append("pad byte missing"); next_at = body_end
        if trailer and body_end <= len(data):  # PNG's CRC, of the type and the data
            if zlib.crc32(data[at + 4:data_end]) != struct.unpack(">I", data[data_end:body_end])[0]:
                problems.append("CRC mismatch")
        if rules is GLB and size % 4: problems.append("length not a multiple of 4")
        prefix = containers.get(tag, 0)
        if prefix == "type": line, prefix = line + " " + ident(data[at + header:at + header + 4]), 4
        lines.append(line + (" ! " + ", ".join(problems) if problems else ""))
        if prefix:
            walk(data, at + header + prefix, min(data_end, end), rules, depth + 1, lines)
        if body_end > min(end, len(data)): return
        at = next_at

for name in sorted(glob.glob("*.*")):
    data, lines = open(name, "rb").read(), []
    if data[:4] == b"FORM": walk(data, 0, whole_file, IFF, 0, lines)
    elif data[:4] == b"RIFF": walk(data, 0, whole_file, RIFF, 0, lines)
    elif data[:8] == b"\x89PNG\r\n\x1a\n": walk(data, 8, whole_file, PNG, 0, lines)
    elif data[:4] == b"glTF":
        total, problems = struct.unpack("<I", data[8:12])[0], []
        if total != len(data): problems.append("length is not the file's size")
        # Bytes after the header's length, too few for another 12-byte header.
        if 0 < len(data) - total < 12: problems.append("%d bytes left over after it" % (len(data) - total))
        lines.append("0 glTF %d" % total + (" ! " + ", ".join(problems) if problems else ""))
        walk(data, 12, total, GLB, 1, lines)
    else: continue
    open(name + ".tree", "w").write("\n".join(lines) + "\n")
PY

# file | what the producer must have written for the case to be worth its place
while IFS='|' read -r file shows; do
  [ -n "$file" ] || continue
  tree=$(cat "$file.tree" 2>/dev/null)
  grep -Pzq -- "(?m)$shows" <<<"$tree" || fail "$file: the bytes do not hold /$shows/"
  problems=0
  grep -q ' ! ' <<<"$tree" && problems=1
  actual=$("$hexlume" chunks "$scratch/$file" 2>/dev/null)
  status=$?
  expect_text "$file" "$actual" "$tree"
  expect_equal "$file: exit status" "$status" 0
  "$hexlume" chunks "$scratch/$file" --check >/dev/null 2>&1
  expect_equal "$file: exit status with --check" "$?" "$problems"
done <<'CASES'
tone.wav|^  36 data 7$
tagged.wav|^  52 LIST [0-9]+ INFO$
float.wav|^  [0-9]+ PEAK
tone.aiff|SSND 15 ! pad byte missing
tone.aifc|^0 FORM [0-9]+ AIFC$
tone.8svx|BODY 7$
cut.8svx|BODY 7 ! runs past the end of the file
crushed.png|^[0-9]+ zTXt .*\n[0-9]+ iTXt .*\n[0-9]+ IDAT 500\n[0-9]+ IDAT 500
crc.png|IDAT [0-9]+ ! CRC mismatch
back.png|^[0-9]+ IDAT
lossy.webp|^  12 VP8\\x20
lossless.webp|^  12 VP8L
alpha.webp|ALPH
meta.webp|EXIF 17\n.* XMP\\x20 37$
icc.webp|ICCP 17
cut.webp|^0 RIFF .* ! runs past the end of the file\n(.*\n)*  [0-9]+ XMP\\x20 37 ! runs past the end of the file$
anim.webp|ANIM [0-9]+\n  [0-9]+ ANMF [0-9]+\n    [0-9]+ ALPH [0-9]+\n    [0-9]+ VP8\\x20 [0-9]+\n  [0-9]+ ANMF [0-9]+\n    [0-9]+ VP8L
tri.glb|^  [0-9]+ BIN\\x00 [0-9]+$
plain.glb|^  12 JSON
junk.glb|length is not the file's size, 3 bytes left over after it
CASES

finish

// The depth-first walk over the chunks of files made here from bytes, and the
// line each chunk gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/unit/chunk_fixtures.h"

namespace {

using namespace chunk_fixtures;
using Lines = std::vector<std::string>;

// Lines are indented two spaces per depth, each with its offset, id, size and what is read from
// the data. Ids with a space, like "KEY ", show the space as \x20.
TEST(ChunkWalk, LightWaveObjectShowsEverySubChunkWithItsOffsetAndSize) {
  ViewedChunks viewed(lwo2Object());
  EXPECT_EQ(walkLines(), (Lines{
                             "0 FORM 360 LWO2",
                             "  12 TAGS 13 2 tags",
                             "  34 LAYR 18 0 \"\"",
                             "  60 PNTS 36 3 points",
                             "  104 BBOX 24",
                             "  136 POLS 13 FACE",
                             "  158 PTAG 8 SURF",
                             "  174 CLIP 26",
                             "    186 STIL 16 \"images/wood.png\"",
                             "  208 ENVL 24",
                             "    218 TYPE 2",
                             "    226 KEY\\x20 7",
                             "  240 SURF 120 \"Default\"",
                             "    258 COLR 14",
                             "    278 DIFF 6",
                             "    290 BLOK 72",
                             "      296 IMAP 20",
                             "        304 CHAN 4",
                             "        314 ENAB 2",
                             "      322 TMAP 40",
                             "        328 CNTR 14",
                             "        348 SIZE 14",
                         }));
}

// In an LWOB, SURF holds a single name, and its sub-chunks have 2-byte sizes. COLR lands at 78:
// 64, plus an 8-byte header, plus "Wood" with its zero padded to 6. With its 6-byte header and 4
// bytes of data, COLR ends at 88.
TEST(ChunkWalk, OlderObjectHasOneSurfaceNameAndTwoByteSubChunks) {
  const std::string surf =
      iff("SURF", name("Wood") + sub("COLR", "\x80\x40\x20\x00"s) + sub("FLAG", bigEndian(4, 2)) +
                      sub("TIMG", name("a.iff")));
  ViewedChunks viewed(iff("FORM", "LWOB" + iff("PNTS", std::string(12, '\0')) +
                                      iff("SRFS", name("Wood")) +
                                      iff("POLS", bigEndian(3, 2) + std::string(8, '\0')) + surf));
  EXPECT_EQ(walkLines(), (Lines{
                             "0 FORM 100 LWOB",
                             "  12 PNTS 12 1 point",
                             "  32 SRFS 6",
                             "  46 POLS 10",
                             "  64 SURF 36 \"Wood\"",
                             "    78 COLR 4",
                             "    88 FLAG 2",
                             "    96 TIMG 6",
                         }));
}

// Each FORM inside an LWO3 is walked as a container, and a blank id of four spaces is still listed
// as a chunk.
TEST(ChunkWalk, NewestObjectHasItsFormsWalkedToEveryDepthAndBlankIdsAsChunks) {
  ViewedChunks viewed(lwo3Object());
  EXPECT_EQ(walkLines(), (Lines{
                             "0 FORM 138 LWO3",
                             "  12 TAGS 6 1 tag",
                             "  26 PNTS 12 1 point",
                             "  46 FORM 92 SURF",
                             "    58 \\x20\\x20\\x20\\x20 8",
                             "    74 COLR 14",
                             "    96 FORM 42 NODS",
                             "      108 FORM 30 NROT",
                             "        120 \\x20\\x20\\x20\\x20 6",
                             "        134 VERS 4",
                         }));
}

// FLAG sits at 64: SURF at 50, plus 8 bytes of header, plus 6 bytes of the padded name "Wood".
TEST(ChunkWalk, LayeredObjectOfLightWave5IsReadAsAnOlderObject) {
  ViewedChunks viewed(
      iff("FORM", "LWLO" + iff("LAYR", bigEndian(1, 2) + bigEndian(0, 2) + name("Base")) +
                      iff("PNTS", std::string(12, '\0')) +
                      iff("SURF", name("Wood") + sub("FLAG", bigEndian(4, 2)))));
  EXPECT_EQ(walkLines(), (Lines{
                             "0 FORM 64 LWLO",
                             "  12 LAYR 10 1 \"Base\"",
                             "  30 PNTS 12 1 point",
                             "  50 SURF 14 \"Wood\"",
                             "    64 FLAG 2",
                         }));
}

// PROP and FORM inside a LIST are both entered. CMAP's 3 bytes take a pad byte, so FORM starts at
// 24 + 8 + 4 = 36.
TEST(ChunkWalk, AnyFormTypeAndNestedListsAreWalked) {
  ViewedChunks viewed(
      iff("LIST", "ILBM" + iff("PROP", "ILBM" + iff("CMAP", "abc")) +
                      iff("FORM", "ILBM" + iff("BMHD", std::string(20, '\0')) + iff("BODY", "x"))));
  EXPECT_EQ(walkLines(), (Lines{
                             "0 LIST 78 ILBM",
                             "  12 PROP 16 ILBM",
                             "    24 CMAP 3",
                             "  36 FORM 42 ILBM",
                             "    48 BMHD 20",
                             "    76 BODY 1",
                         }));
}

// Sizes are little-endian, and the channels and rate on the fmt line come from its fields. ISFT's
// 5 bytes are padded to 6, putting data at 48 + 8 + 6 = 62.
TEST(ChunkWalk, WaveFileIsReadLittleEndianWithItsListAndPadByte) {
  const std::string format = littleEndian(1, 2) + littleEndian(1, 2) + littleEndian(8000, 4) +
                             littleEndian(16000, 4) + littleEndian(2, 2) + littleEndian(16, 2);
  ViewedChunks viewed(riff("RIFF", "WAVE" + riff("fmt ", format) +
                                       riff("LIST", "INFO" + riff("ISFT", "Lavf\0"s)) +
                                       riff("data", std::string(6, '\0'))));
  EXPECT_EQ(walkLines(), (Lines{
                             "0 RIFF 68 WAVE",
                             "  12 fmt\\x20 16 1 channel 8000 Hz",
                             "  36 LIST 18 INFO",
                             "    48 ISFT 5",
                             "  62 data 6",
                         }));
}

// An animated WebP keeps each frame's chunks in an ANMF, after the frame's
// 16-byte header; elsewhere an ANMF is no more than its bytes.
TEST(ChunkWalk, WebpFrameHoldsItsChunksAfterItsHeader) {
  // In the WebP, the first ANMF's data starts at 52, and its 16-byte frame header puts ALPH at 68.
  // In a WAVE the ANMF is not entered, so its data chunk goes unlisted.
  const std::string frameHeader(16, '\x01');
  {
    ViewedChunks animation(riff(
        "RIFF", "WEBP" + riff("VP8X", std::string(10, '\0')) + riff("ANIM", std::string(6, '\0')) +
                    riff("ANMF", frameHeader + riff("ALPH", "abc") + riff("VP8 ", "vp8 data")) +
                    riff("ANMF", frameHeader + riff("VP8L", "lossless"))));
    EXPECT_EQ(walkLines(), (Lines{
                               "0 RIFF 128 WEBP",
                               "  12 VP8X 10",
                               "  30 ANIM 6",
                               "  44 ANMF 44",
                               "    68 ALPH 3",
                               "    80 VP8\\x20 8",
                               "  96 ANMF 32",
                               "    120 VP8L 8",
                           }));
  }
  ViewedChunks sound(riff("RIFF", "WAVE" + riff("ANMF", frameHeader + riff("data", "ab"))));
  EXPECT_EQ(walkLines(), (Lines{"0 RIFF 38 WAVE", "  12 ANMF 26"}));
}

// The 12-byte file header is shown as the container, with the file's total length of 44. JSON at
// 12 has an 8-byte header and 12 bytes of data, so BIN starts at 32.
TEST(ChunkWalk, GlbShowsItsHeaderAsTheChunkOfItsChunks) {
  ViewedChunks viewed(glb(glbChunk("JSON", "{\"asset\":{}}") + glbChunk("BIN\0"s, "abcd")));
  EXPECT_EQ(walkLines(), (Lines{"0 glTF 44", "  12 JSON 12", "  32 BIN\\x00 4"}));
}

// These are too short, of an unknown kind, empty, or a signature one byte short. Each must fail to
// start a walk without counting as a read failure.
TEST(ChunkWalk, FileOfNoKnownKindHasNoChunks) {
  for (const std::string& bytes : {std::string("FOR"), std::string("RIFX\0\0\0\4abcd", 12),
                                   std::string(), std::string("\x89PNG\r\n\x1a", 7)}) {
    ViewedChunks viewed(bytes);
    EXPECT_FALSE(startChunkWalk()) << bytes;
    EXPECT_FALSE(chunkReadFailed());
  }
}

// Each file shows one fault; the walk tells it and goes on where it can.
struct FaultyFile {
  // Printed when the file's lines differ.
  const char* fault;
  std::string bytes;
  // The walk's lines, as walkLines() gives them.
  Lines lines;
};

// Worked cases: a GLB chunk of 3 bytes is not padded, so BIN follows at 12 + 8 + 3 = 23. The LIST
// of 36 is TEST, the inner FORM's header and form type, and two 10-byte chunks, ending at 44. CCCC
// at 44 is therefore a top-level chunk, even though the inner FORM claims 40 bytes.
const FaultyFile kFaultyFiles[] = {
    {"chunk past its parent, the rest of the level skipped",
     iff("FORM",
         "TEST" + std::string("AAAA") + bigEndian(40, 4) + std::string(4, 'a') + iff("BBBB", "bb")),
     {"0 FORM 26 TEST", "  12 AAAA 40 ! runs past its parent"}},
    {"top-level chunk past the end of the file",
     "FORM" + bigEndian(100, 4) + "TEST" + iff("AAAA", "a"),
     {"0 FORM 100 TEST ! runs past the end of the file", "  12 AAAA 1"}},
    {"missing pad byte at the end of the parent",
     "FORM" + bigEndian(17, 4) + "TEST" + "AAAA" + bigEndian(5, 4) + "aaaaa",
     {"0 FORM 17 TEST ! pad byte missing", "  12 AAAA 5 ! pad byte missing"}},
    {"bytes left over after the last chunk",
     "FORM" + bigEndian(17, 4) + "TEST" + iff("AAAA", "aa") + "xyz\0"s,
     {"0 FORM 17 TEST", "  12 AAAA 2 ! 3 bytes left over after it"}},
    {"bytes left over where sub-chunks start",
     iff("FORM", "TEST" + std::string("xyz")),
     {"0 FORM 7 TEST ! 3 bytes left over inside"}},
    {"size 0xFFFFFFFF",
     iff("FORM", "TEST" + std::string("AAAA\xFF\xFF\xFF\xFF", 8) + "aaaa"),
     {"0 FORM 16 TEST", "  12 AAAA 4294967295 ! size 0xFFFFFFFF"}},
    {"header cut short by the end of the file",
     "FORM" + bigEndian(100, 4) + "TEST" + "AAAA\0\0",
     {"0 FORM 100 TEST ! runs past the end of the file",
      "  12 AAAA ? ! header cut short by the end of the file"}},
    {"header of two bytes cut short",
     "FORM" + bigEndian(100, 4) + "TESTAA",
     {"0 FORM 100 TEST ! runs past the end of the file",
      "  12 AA ? ! header cut short by the end of the file"}},
    {"GLB chunk length not a multiple of 4",
     glb(glbChunk("JSON", "{}\n") + glbChunk("BIN\0"s, "abcd")),
     {"0 glTF 35", "  12 JSON 3 ! length not a multiple of 4", "  23 BIN\\x00 4"}},
    {"GLB header length beyond the file",
     "glTF" + littleEndian(2, 4) + littleEndian(40, 4) + glbChunk("JSON", "{}  "),
     {"0 glTF 40 ! runs past the end of the file, length is not the file's size", "  12 JSON 4"}},
    {"GLB header length short of the file",
     "glTF" + littleEndian(2, 4) + littleEndian(24, 4) + glbChunk("JSON", "{}  ") + "zz",
     {"0 glTF 24 ! length is not the file's size, 2 bytes left over after it", "  12 JSON 4"}},
    {"container past its parent, its sub-chunks kept within the parent",
     iff("LIST", "TEST" + std::string("FORM") + bigEndian(40, 4) + "TEST" + iff("AAAA", "aa") +
                     iff("BBBB", "bb")) +
         iff("CCCC", "cc"),
     {"0 LIST 36 TEST", "  12 FORM 40 TEST ! runs past its parent", "    24 AAAA 2",
      "    34 BBBB 2", "44 CCCC 2"}},
    {"LightWave sub-chunk past its container",
     iff("FORM", "LWO2" + iff("SURF", name("S") + name("") + "COLR" + bigEndian(20, 2) +
                                          std::string(6, 'c'))),
     {"0 FORM 28 LWO2", "  12 SURF 16 \"S\"", "    24 COLR 20 ! runs past its parent"}},
    {"RIFF chunk with its pad byte missing",
     "RIFF" + littleEndian(13, 4) + "WAVE" + "data" + littleEndian(1, 4) + "x",
     {"0 RIFF 13 WAVE ! pad byte missing", "  12 data 1 ! pad byte missing"}},
};

// Each file is opened fresh, so the chunks of the one before play no part.
TEST(ChunkWalk, FaultsAreToldAndTheWalkGoesOnWhereItCan) {
  for (const FaultyFile& file : kFaultyFiles) {
    ViewedChunks viewed(file.bytes);
    EXPECT_EQ(walkLines(), file.lines) << file.fault;
  }
}

// Chunks nested past the limit are not listed. The walk stops at the chunk at 180, the
// kMaxChunkDepth-th level, indented two spaces for each level above it, and tells it without
// entering it.
TEST(ChunkWalk, NestingDeeperThanTheLimitIsToldAndNotEntered) {
  std::string chunk = iff("FORM", "DEEP" + iff("LEAF", "x"));
  for (int level = 1; level < kMaxChunkDepth + 2; ++level) chunk = iff("LIST", "DEEP" + chunk);
  ViewedChunks viewed(chunk);
  const Lines lines = walkLines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(kMaxChunkDepth));
  EXPECT_EQ(lines.back(), std::string(2 * (kMaxChunkDepth - 1), ' ') +
                              "180 LIST 38 DEEP ! nested deeper than 16");
}

// As a disk with a bad spot: the bytes before it come, then reads fail.
constexpr int64_t kBadSpot = 200;
// The platform read that the failing read passes to. It must be set before that read is installed.
ReadAtCall platformReadAt;

// Reads starting at or past kBadSpot fail. A read that crosses it is cut short to end there, so
// the bytes before it still arrive.
int64_t readFailingAtBadSpot(int descriptor, void* buffer, int64_t count, int64_t offset) {
  if (offset >= kBadSpot) return -1;
  return platformReadAt(descriptor, buffer, std::min(count, kBadSpot - offset), offset);
}

// STIL's data starts at 192 and its 16-byte name would cross 200, so STIL is listed without its
// name. Reading ENVL at 208 then fails and ends the walk.
TEST(ChunkWalk, UnreadableBytesEndTheWalkAsAFailureAfterTheChunksBeforeThem) {
  ViewedChunks viewed(lwo2Object());
  platformReadAt = readAtCall();
  setFileCall("readAt", asFileCall(readFailingAtBadSpot));
  const Lines lines = walkLines();
  // The platform read is put back right after the walk, before any check, so the failing read
  // reaches no later test.
  setFileCall("readAt", nullptr);
  EXPECT_EQ(lines,
            (Lines{"0 FORM 360 LWO2", "  12 TAGS 13 2 tags", "  34 LAYR 18 0 \"\"",
                   "  60 PNTS 36 3 points", "  104 BBOX 24", "  136 POLS 13 FACE",
                   "  158 PTAG 8 SURF", "  174 CLIP 26", "    186 STIL 16", "(read failed)"}));
}

}  // namespace

// The chunk line at a position, and the moves between chunks, on the
// LightWave object of the tests and on a level of very many chunks.
#include "chunks/chunk_locate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "chunks/chunk_formats.h"
#include "tests/unit/chunk_fixtures.h"

namespace {

using namespace chunk_fixtures;

// The line is the chunk path, then the position's offset from the start of that chunk's data, then
// the data size. Negative offsets fall in a header and an offset equal to the size is the pad
// byte. For example, TAGS has its header at 12, its data at 20 and a size of 13, so its data ends
// at 33; the pad byte at 33 reads "+13 of 13". LightWave sub-chunks such as IMAP have 6-byte
// headers.
TEST(ChunkLine, ShowsThePathTheOffsetInTheDataAndItsSize) {
  const struct {
    int64_t position;
    const char* line;
  } cases[] = {
      {0, "FORM LWO2  -8 of 360"},
      {8, "FORM LWO2  +0 of 360"},
      {12, "FORM LWO2 > TAGS 2 tags  -8 of 13"},
      {33, "FORM LWO2 > TAGS 2 tags  +13 of 13"},  // the pad byte
      {182, "FORM LWO2 > CLIP  +0 of 26"},         // the clip's index
      {192, "FORM LWO2 > CLIP > STIL \"images/wood.png\"  +0 of 16"},
      {250, "FORM LWO2 > SURF \"Default\"  +2 of 120"},
      {302, "FORM LWO2 > SURF \"Default\" > BLOK > IMAP  +0 of 20"},
      {310, "FORM LWO2 > SURF \"Default\" > BLOK > IMAP > CHAN  +0 of 4"},
      {367, "FORM LWO2 > SURF \"Default\" > BLOK > TMAP > SIZE  +13 of 14"},
      {12, "FORM LWO2 > TAGS 2 tags  -8 of 13"},  // back up after the deepest
  };
  // Every case runs in order against one viewed file, so the last case looks up 12 again just
  // after the deepest lookup.
  ViewedChunks viewed(lwo2Object());
  for (const auto& c : cases) EXPECT_EQ(spotLine(c.position), c.line) << c.position;
}

// A position shows the problem of the innermost chunk holding it. Position 13, inside AAAA's
// header, shows AAAA's line and not the FORM's. With a FORM of 17, AAAA ends at 22, and "xyz"
// fills 22 to 24 inside the FORM as left-over bytes. A lone 8-byte PNG signature still locates but
// gives an empty line.
TEST(ChunkLine, ShowsTheFirstProblemOfTheChunkOrTheBytesLeftOver) {
  const struct {
    std::string bytes;
    int64_t position;
    const char* line;
  } cases[] = {
      {"FORM" + bigEndian(100, 4) + "TEST" + iff("AAAA", "a"), 13, "FORM TEST > AAAA  -7 of 1"},
      {"FORM" + bigEndian(100, 4) + "TEST" + iff("AAAA", "a"), 4,
       "FORM TEST  -4 of 100 ! runs past the end of the file"},
      {"FORM" + bigEndian(17, 4) + "TEST" + iff("AAAA", "aa") + "xyz\0"s, 23,
       "FORM TEST  +15 of 17 ! in 3 bytes left over"},
      {"FORM" + bigEndian(17, 4) + "TEST" + iff("AAAA", "aa") + "xyz\0"s, 12,
       "FORM TEST > AAAA  -8 of 2 ! 3 bytes left over after it"},
      // Bytes after the last chunk exactly a header long are a chunk, not left over.
      {"FORM" + bigEndian(22, 4) + "TEST" + iff("AAAA", "aa") + "xyz\0\0\0\0\0"s, 12,
       "FORM TEST > AAAA  -8 of 2"},
      {"FORM" + bigEndian(22, 4) + "TEST" + iff("AAAA", "aa") + "xyz\0\0\0\0\0"s, 22,
       "FORM TEST > xyz\\x00  -8 of 0"},
      // Left over inside a container and after it: each count its own.
      {"FORM" + bigEndian(25, 4) + "TEST" + iff("FORM", "INNRabc") + "vwxyz\0"s, 12,
       "FORM TEST > FORM INNR  -8 of 7 ! 3 bytes left over inside, 5 bytes left over after it"},
      {"\x89PNG\r\n\x1a\n"s, 3, ""},
      {"RIFF\0\0\0\0"s, 7, "RIFF  -1 of 0"},
  };
  // Each case opens a fresh file, and the viewer forgets the chunks of the one before.
  for (const auto& c : cases) {
    ViewedChunks viewed(c.bytes);
    EXPECT_EQ(spotLine(c.position), c.line) << c.position;
  }
}

// Names and ids are escaped, so their text can never look like a quote or a " > " in the path.
// Quote and backslash take a backslash, and control bytes and spaces become \xNN. The sizes show
// that name() adds a zero and pads to even: 8 characters become 10 bytes, plus 2 for the empty
// name, giving 12.
TEST(ChunkLine, NamesAndIdsReadOneWayOnly) {
  const struct {
    std::string chunk;
    const char* line;
  } cases[] = {
      {iff("SURF", name("a\"b\\c\x01 d") + name("")),
       R"(FORM LWO2 > SURF "a\"b\\c\x01\x20d"  -8 of 12)"},
      {iff("SURF", name("\" > x") + name("")), R"(FORM LWO2 > SURF "\"\x20>\x20x"  -8 of 8)"},
      {iff("A\\\"B", ""), R"(FORM LWO2 > A\\\"B  -8 of 0)"},
  };
  // Wrapping each chunk in FORM LWO2 puts its header at 12.
  for (const auto& c : cases) {
    ViewedChunks viewed(iff("FORM", "LWO2" + c.chunk));
    EXPECT_EQ(spotLine(12), c.line);
  }
}

// Shortening gives things up in order as capacity shrinks: first the name's end, marked "...".
// Then more of the name, to leave room for a problem. Last, the outermost form type and even the
// place. The surface's size of 38 is its 35 characters plus a zero, plus 2 for the empty name.
TEST(ChunkLine, LongNameIsShortenedBeforeThePlaceOrAProblem) {
  const std::string surface = iff("SURF", name("AVeryLongSurfaceNameThatGoesOnAndOn") + name(""));
  const struct {
    std::string bytes;
    int capacity;
    const char* line;
  } cases[] = {
      {iff("FORM", "LWO2" + surface), 200,
       R"(FORM LWO2 > SURF "AVeryLongSurfaceNameThatGoesOnAndOn"  -8 of 38)"},
      {iff("FORM", "LWO2" + surface), 50, R"(FORM LWO2 > SURF "AVeryLongSurfaceN..."  -8 of 38)"},
      {iff("FORM", "LWO2" + surface + "xyz\0"s), 70,
       R"(FORM LWO2 > SURF "AVeryLon..."  -8 of 38 ! 4 bytes left over after it)"},
      // Where even that is too long, the outermost's form type goes too.
      {iff("FORM", "LWO2" + surface), 25, R"(FORM ... > SURF "..."  -)"},
  };
  // The buffer holds exactly capacity bytes, and that capacity is passed in, so the line must fit
  // within it, terminator included.
  for (const auto& c : cases) {
    ViewedChunks viewed(c.bytes);
    ChunkSpot spot;
    ASSERT_TRUE(locateChunks(12, &spot));
    std::vector<char> text(static_cast<size_t>(c.capacity));
    formatChunkSpot(spot, text.data(), c.capacity);
    EXPECT_EQ(std::string(text.data()), c.line) << c.capacity;
  }
}

// Each LIST adds 12 bytes of header and form type. Position 180 is the header of the sixteenth
// chunk from the outside, the one past the depth limit. In 120 characters the sixteen levels
// become the first, a "(10 more)" count and the last five.
TEST(ChunkLine, DeepPathGivesUpItsMiddleLevelsBeforeItsEnd) {
  std::string chunk = iff("FORM", "DEEP" + iff("LEAF", "x"));
  for (int level = 1; level < kMaxChunkDepth + 2; ++level) chunk = iff("LIST", "DEEP" + chunk);
  ViewedChunks viewed(chunk);
  ChunkSpot spot;
  ASSERT_TRUE(locateChunks(180, &spot));
  char text[120];
  formatChunkSpot(spot, text, sizeof text);
  EXPECT_EQ(std::string(text),
            "LIST DEEP > (10 more) > LIST DEEP > LIST DEEP > LIST DEEP > LIST DEEP > LIST DEEP  "
            "-8 of 38 ! nested deeper than 16");
  // With 512 bytes there is room for every level, so no count of hidden levels appears.
  char wide[512];
  formatChunkSpot(spot, wide, sizeof wide);
  EXPECT_EQ(std::string(wide).find("more"), std::string::npos) << "room enough for every level";
}

// With no chunk format found, the lookup fails without a read failure, so the line is "(none)".
TEST(ChunkLine, FileWithoutChunksHasNone) {
  ViewedChunks viewed("plain text, not a chunk in sight");
  EXPECT_EQ(spotLine(3), "(none)");
}

// Every read returns -1 here, so the lookup must report a failure and the move must find no
// target. After the platform read is put back, the same position gives its full line, so the
// failure is not kept as an answer. IMAP's data starts at 302, 6 bytes past its header, so 300
// reads "-2".
TEST(ChunkLine, UnreadableFileIsAFailureNotAnAnswer) {
  ViewedChunks viewed(lwo2Object());
  static ReadAtCall platformReadAt = readAtCall();
  setFileCall("readAt", asFileCall(+[](int, void*, int64_t, int64_t) -> int64_t { return -1; }));
  EXPECT_EQ(spotLine(300), "(read failed)");
  EXPECT_EQ(nextChunkTarget(300), kNoChunkTarget);
  setFileCall("readAt", asFileCall(platformReadAt));
  setFileCall("readAt", nullptr);
  EXPECT_EQ(spotLine(300), "FORM LWO2 > SURF \"Default\" > BLOK > IMAP  -2 of 20");
}

// The file is rewritten through its path while its descriptor stays open, and only fileSize is
// refreshed. The line at 20 must then change from TAGS to PNTS, whose 24 bytes read as 2 points.
TEST(ChunkLine, FollowsTheFileWhenItChanges) {
  ViewedChunks viewed(lwo2Object());
  EXPECT_EQ(spotLine(20), "FORM LWO2 > TAGS 2 tags  +0 of 13");
  std::ofstream(viewed.path(), std::ios::binary | std::ios::trunc)
      << iff("FORM", "LWO2" + iff("PNTS", std::string(24, '\0')));
  FileFacts facts;
  ASSERT_TRUE(measureFile(viewer.fileDescriptor, &facts));
  viewer.fileSize = facts.size;
  EXPECT_EQ(spotLine(20), "FORM LWO2 > PNTS 2 points  +0 of 24");
}

// The five moves, so a table of cases can name which function to call.
enum Move { kNext, kPrevious, kInner, kOuter, kFollowing };

int64_t target(Move move, int64_t position) {
  switch (move) {
    case kNext:
      return nextChunkTarget(position);
    case kPrevious:
      return previousChunkTarget(position);
    case kInner:
      return innerChunkTarget(position);
    case kOuter:
      return outerChunkTarget(position);
    case kFollowing:
      return followingChunkTarget(position);
  }
  // Reached only by a value outside the enum.
  return kNoChunkTarget;
}

// Worked cases on the LightWave object follow. Inner from SURF at 240 skips its data start at 248,
// the 8 bytes of "Default" and its zero, and the 2-byte empty name, landing on COLR at 258. Inner
// from CLIP at 174 lands at 186, past the data start at 182 and the clip's 4-byte index. Inner
// from BLOK at 290 lands at 296, past its 6-byte header. Previous from 9, within the form type,
// goes to the FORM's own header. Following from 186 leaves the last chunk of CLIP for ENVL at 208,
// and nothing follows SIZE at 348.
TEST(ChunkMoves, GoToSiblingsChildrenAndParents) {
  const struct {
    int64_t position;
    Move move;
    int64_t target;
  } cases[] = {
      {12, kNext, 34},
      {40, kNext, 60},
      {240, kNext, kNoChunkTarget},
      {0, kNext, kNoChunkTarget},
      {304, kNext, 314},
      {314, kNext, kNoChunkTarget},
      {40, kPrevious, 34},
      {34, kPrevious, 12},
      {12, kPrevious, kNoChunkTarget},
      {322, kPrevious, 296},
      {0, kPrevious, kNoChunkTarget},
      {9, kPrevious, 0},
      {0, kInner, 12},
      {60, kInner, 68},
      {240, kInner, 258},
      {290, kInner, 296},
      {174, kInner, 186},
      {296, kInner, 304},
      {304, kOuter, 296},
      {296, kOuter, 290},
      {40, kOuter, 0},
      {0, kOuter, kNoChunkTarget},
      {10, kOuter, kNoChunkTarget},
      {0, kFollowing, 12},
      {20, kFollowing, 34},
      {240, kFollowing, 258},
      {250, kFollowing, 258},
      {322, kFollowing, 328},
      {230, kFollowing, 240},
      {186, kFollowing, 208},
      {296, kFollowing, 304},
      {318, kFollowing, 322},
      {336, kFollowing, 348},
      {358, kFollowing, kNoChunkTarget},
  };
  // Each failure names its position and the move's number.
  ViewedChunks viewed(lwo2Object());
  for (const auto& c : cases)
    EXPECT_EQ(target(c.move, c.position), c.target) << c.position << " move " << c.move;
}

// EMPT has a size of 0 and sits at 12 to 19, so neither its header nor position 15 has an inner
// target. NEXT at 20 has data at 28.
TEST(ChunkMoves, InnerDoesNothingOnAChunkWithoutData) {
  ViewedChunks viewed(iff("FORM", "TEST" + iff("EMPT", "") + iff("NEXT", "ab")));
  EXPECT_EQ(innerChunkTarget(12), kNoChunkTarget);
  EXPECT_EQ(innerChunkTarget(15), kNoChunkTarget);
  EXPECT_EQ(innerChunkTarget(20), 28);
}

// The inner block closes the file, and the destructor sets the descriptor to -1, so the second
// loop checks that moves find no target with no file at all.
TEST(ChunkMoves, DoNothingWithoutChunksOrWithoutAFile) {
  {
    ViewedChunks viewed("no chunks here");
    for (Move move : {kNext, kPrevious, kInner, kOuter, kFollowing})
      EXPECT_EQ(target(move, 2), kNoChunkTarget);
  }
  for (Move move : {kNext, kPrevious, kInner, kOuter, kFollowing})
    EXPECT_EQ(target(move, 2), kNoChunkTarget);
}

// A FORM of many small chunks of varied sizes, with the header offsets the
// bytes were built with: a level wide enough to thin its checkpoints.
struct WideForm {
  // The whole FORM, header included.
  std::string bytes;
  // The file offset of each sub-chunk header, in ascending order.
  std::vector<int64_t> headers;
};

// The fixed seed makes the chunk sizes the same on each run. "WIDE" sits at offset 8, so a chunk
// added at inside.size() starts at 8 plus that size. The first one, at size 4, starts at 12.
WideForm wideForm(int count) {
  std::mt19937 random(23);
  WideForm form;
  std::string inside = "WIDE";
  for (int i = 0; i < count; ++i) {
    form.headers.push_back(12 + static_cast<int64_t>(inside.size()) - 4);
    inside += iff("CHNK", std::string(random() % 5, 'x'));
  }
  form.bytes = iff("FORM", inside);
  return form;
}

// The sibling holding position, found by a plain search of the headers.
size_t siblingAt(const WideForm& form, int64_t position) {
  // upper_bound finds the first header past the position, and one before it is the last header at
  // or before it. Callers keep the position at or past the first header.
  return static_cast<size_t>(std::upper_bound(form.headers.begin(), form.headers.end(), position) -
                             form.headers.begin() - 1);
}

// Three times kChunkCheckpoints siblings make the level wider than its checkpoints can cover one
// by one. Previous from inside a chunk goes to its own header, and from a header to the sibling
// before. Next goes to the sibling after.
TEST(ChunkMoves, JumpsIntoAWideLevelFindTheRightChunkEverywhere) {
  const WideForm form = wideForm(3 * kChunkCheckpoints);
  ViewedChunks viewed(form.bytes);
  std::mt19937 random(7);
  const int64_t first = form.headers.front();
  for (int jump = 0; jump < 3000; ++jump) {
    const int64_t position = first + static_cast<int64_t>(random() % (form.bytes.size() - first));
    const size_t sibling = siblingAt(form, position);
    const int64_t header = form.headers[sibling];
    const int64_t before = sibling == 0 ? kNoChunkTarget : form.headers[sibling - 1];
    ASSERT_EQ(moveUntilFound(previousChunkTarget, position), position == header ? before : header)
        << position;
    ASSERT_EQ(moveUntilFound(previousChunkTarget, header), before) << header;
    const int64_t after =
        sibling + 1 == form.headers.size() ? kNoChunkTarget : form.headers[sibling + 1];
    ASSERT_EQ(moveUntilFound(nextChunkTarget, position), after) << position;
  }
}

// Stepping one sibling at a time must reach every header in order both ways, even past the
// checkpoint count, and end with no target.
TEST(ChunkMoves, SteppingThroughAWideLevelVisitsEveryChunkBothWays) {
  const WideForm form = wideForm(kChunkCheckpoints + 100);
  ViewedChunks viewed(form.bytes);
  int64_t at = innerChunkTarget(0);
  for (size_t i = 0; i < form.headers.size(); ++i) {
    ASSERT_EQ(at, form.headers[i]);
    at = moveUntilFound(nextChunkTarget, at);
  }
  EXPECT_EQ(at, kNoChunkTarget);
  at = form.headers.back();
  for (size_t i = form.headers.size(); i-- > 0;) {
    ASSERT_EQ(at, form.headers[i]);
    at = moveUntilFound(previousChunkTarget, at);
  }
  EXPECT_EQ(at, kNoChunkTarget);
}

// A FORM of empty chunks of zero bytes, as a sparse file or a disk image
// reads: the longest level a file of its size can hold.
std::string zeroForm(int64_t chunks) {
  // Each 8 zero bytes form a header with an id of four zeros and a size of 0.
  return iff("FORM", "ZERO" + std::string(static_cast<size_t>(8 * chunks), '\0'));
}

// Reads the count out of an unfinished line, dropping its thousands commas. The result is -1, and
// the test fails, when the line is not in that form.
int64_t walkedSoFar(const std::string& line) {
  const std::string lead = "FORM ZERO > ... chunk ";
  const std::string tail = " of this level so far";
  EXPECT_EQ(line.rfind(lead, 0), 0u) << line;
  if (line.rfind(lead, 0) != 0 || line.size() <= lead.size() + tail.size()) return -1;
  std::string digits = line.substr(lead.size(), line.size() - lead.size() - tail.size());
  digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
  return std::stoll(digits);
}

// There are two and a half budgets of headers, and last+3 lies inside the last one. Each lookup
// must stop after its budget and report its count so far, so exactly two lookups come back
// unfinished with counts that grow, and the third finds the chunk. Its header ends 5 bytes past
// last+3.
TEST(ChunkLookup, LongWalkGoesOnOverLookupsEachWithinItsBudget) {
  const int64_t chunks = 5 * kChunkHeadersPerLookup / 2;
  ViewedChunks viewed(zeroForm(chunks));
  const int64_t last = 12 + 8 * (chunks - 1);
  std::vector<int64_t> soFar;
  std::string line;
  for (int lookup = 0;
       lookup < 10 && (line = spotLine(last + 3)).find("so far") != std::string::npos; ++lookup)
    soFar.push_back(walkedSoFar(line));
  EXPECT_EQ(line, "FORM ZERO > \\x00\\x00\\x00\\x00  -5 of 0");
  ASSERT_EQ(soFar.size(), 2u) << "each lookup reads no more than its budget, and no fewer";
  EXPECT_GT(soFar[0], 0);
  EXPECT_LE(soFar[0], kChunkHeadersPerLookup);
  EXPECT_GT(soFar[1], soFar[0]);
  EXPECT_LE(soFar[1] - soFar[0], kChunkHeadersPerLookup);
}

// A PNG chunk: length, type, data and the CRC of type and data.
std::string pngChunk(const std::string& type, const std::string& data, uint32_t crcChange = 0) {
  // updateCrc32 takes unsigned bytes, so the strings' characters are reread as such.
  const auto* typeBytes = reinterpret_cast<const unsigned char*>(type.data());
  const auto* dataBytes = reinterpret_cast<const unsigned char*>(data.data());
  // The CRC runs over the type and then the data, the second call going on from the first's
  // result. XOR with crcChange lets a caller spoil it on purpose.
  const uint32_t crc =
      updateCrc32(updateCrc32(0, typeBytes, 4), dataBytes, static_cast<int64_t>(data.size()));
  return bigEndian(static_cast<uint32_t>(data.size()), 4) + type + data +
         bigEndian(crc ^ crcChange, 4);
}

// 9 << 20 is 9,437,184 bytes. Each lookup checks 4,194,304 more, and progress carries over between
// positions in the same chunk (8, then 9). The third lookup gives the verdict. The next chunk is
// at 8 + 12 + size, counting length, type and CRC, and a move returns it before the CRC is done.
TEST(ChunkLookup, CrcOfAHugeChunkIsCheckedOverLookupsEachWithinItsBudget) {
  const std::string data(static_cast<size_t>(9 << 20), 'z');
  for (uint32_t change : {0u, 1u}) {
    ViewedChunks viewed("\x89PNG\r\n\x1a\n"s + pngChunk("IDAT", data, change) +
                        pngChunk("IEND", ""));
    EXPECT_EQ(spotLine(8), "IDAT  -8 of 9437184 ! CRC checked over 4,194,304 bytes so far");
    EXPECT_EQ(spotLine(9), "IDAT  -7 of 9437184 ! CRC checked over 8,388,608 bytes so far");
    EXPECT_EQ(nextChunkTarget(8), 8 + 12 + 9437184) << "a move waits for no CRC";
    EXPECT_EQ(spotLine(8), change ? "IDAT  -8 of 9437184 ! CRC mismatch" : "IDAT  -8 of 9437184");
  }
}

// Two budgets of headers: the first move from the last chunk finds no target and leaves the lookup
// unfinished. Then one more lookup is still unfinished and the next completes, after which moves
// answer at once.
TEST(ChunkLookup, KeysWaitForAnUnfinishedWalkAndThenMove) {
  const int64_t chunks = 2 * kChunkHeadersPerLookup;
  ViewedChunks viewed(zeroForm(chunks));
  const int64_t last = 12 + 8 * (chunks - 1);
  EXPECT_EQ(previousChunkTarget(last), kNoChunkTarget);
  EXPECT_TRUE(chunkLookupUnfinished());
  EXPECT_EQ(lookUpUntilFound(last), 2);
  EXPECT_FALSE(chunkLookupUnfinished());
  EXPECT_EQ(previousChunkTarget(last), last - 8);
  EXPECT_EQ(outerChunkTarget(last), 0);
  // Back near the start, the checkpoints the walk left answer at once.
  EXPECT_EQ(nextChunkTarget(20), 28);
  // 1000 chunks back from the end is still answered without a new walk.
  EXPECT_EQ(previousChunkTarget(last - 8 * 1000), last - 8 * 1001);
  EXPECT_FALSE(chunkLookupUnfinished());
}

}  // namespace

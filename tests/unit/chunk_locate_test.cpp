// The chunk line at a position, and the moves between chunks, on the
// LightWave object of the tests and on a level of very many chunks.
#include "chunks/chunk_locate.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/unit/chunk_fixtures.h"

namespace {

using namespace chunk_fixtures;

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
  ViewedChunks viewed(lwo2Object());
  for (const auto& c : cases) EXPECT_EQ(spotLine(c.position), c.line) << c.position;
}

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
      {"\x89PNG\r\n\x1a\n"s, 3, ""},
      {"RIFF\0\0\0\0"s, 7, "RIFF  -1 of 0"},
  };
  for (const auto& c : cases) {
    ViewedChunks viewed(c.bytes);
    EXPECT_EQ(spotLine(c.position), c.line) << c.position;
  }
}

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
  char wide[512];
  formatChunkSpot(spot, wide, sizeof wide);
  EXPECT_EQ(std::string(wide).find("more"), std::string::npos) << "room enough for every level";
}

TEST(ChunkLine, FileWithoutChunksHasNone) {
  ViewedChunks viewed("plain text, not a chunk in sight");
  EXPECT_EQ(spotLine(3), "(none)");
}

TEST(ChunkLine, UnreadableFileIsAFailureNotAnAnswer) {
  ViewedChunks viewed(lwo2Object());
  static ReadCall platformRead = readCall();
  setFileCall("read", asFileCall(+[](int, void*, int64_t) -> int64_t { return -1; }));
  EXPECT_EQ(spotLine(300), "(read failed)");
  EXPECT_EQ(nextChunkTarget(300), kNoChunkTarget);
  setFileCall("read", asFileCall(platformRead));
  setFileCall("read", nullptr);
  EXPECT_EQ(spotLine(300), "FORM LWO2 > SURF \"Default\" > BLOK > IMAP  -2 of 20");
}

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
  return kNoChunkTarget;
}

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
  ViewedChunks viewed(lwo2Object());
  for (const auto& c : cases)
    EXPECT_EQ(target(c.move, c.position), c.target) << c.position << " move " << c.move;
}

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
  std::string bytes;
  std::vector<int64_t> headers;
};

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
  return static_cast<size_t>(std::upper_bound(form.headers.begin(), form.headers.end(), position) -
                             form.headers.begin() - 1);
}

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
    ASSERT_EQ(previousChunkTarget(position), position == header ? before : header) << position;
    ASSERT_EQ(previousChunkTarget(header), before) << header;
    const int64_t after =
        sibling + 1 == form.headers.size() ? kNoChunkTarget : form.headers[sibling + 1];
    ASSERT_EQ(nextChunkTarget(position), after) << position;
  }
}

TEST(ChunkMoves, SteppingThroughAWideLevelVisitsEveryChunkBothWays) {
  const WideForm form = wideForm(kChunkCheckpoints + 100);
  ViewedChunks viewed(form.bytes);
  int64_t at = innerChunkTarget(0);
  for (size_t i = 0; i < form.headers.size(); ++i) {
    ASSERT_EQ(at, form.headers[i]);
    at = nextChunkTarget(at);
  }
  EXPECT_EQ(at, kNoChunkTarget);
  at = form.headers.back();
  for (size_t i = form.headers.size(); i-- > 0;) {
    ASSERT_EQ(at, form.headers[i]);
    at = previousChunkTarget(at);
  }
  EXPECT_EQ(at, kNoChunkTarget);
}

}  // namespace

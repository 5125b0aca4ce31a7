// The row below the seventeen controls, read back from its pixels: the
// position and the chunk line follow the chunk keys as they follow every move.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/codes.h"
#include "tests/acceptance/viewer_actions.h"
#include "tests/chunk_bytes.h"

namespace {

using namespace chunk_fixtures;

class InfoRowTest : public ViewerTest {};

std::string rowLine(sim::Panel& panel, int row) {
  std::string line = sim::readCanvasCells(panel, viewerControl(panel, kInfoRow), row, 1, 78);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

void pressKeys(sim::Panel& panel, const std::string& keys) {
  for (char key : keys) sim::pressKey(panel, key);
}

struct ChunkKeys {
  const char* keys;
  int64_t position;
  const char* firstLine;
};

// The test object's chunks: TAGS at 12, LAYR at 34, ... ENVL at 208, SURF at 240 and
// its BLOK at 290; `}` visits them all in file order, SIZE at 348 the last.
const ChunkKeys kChunkKeys[] = {
    {"", 0, "0x00000000  FORM LWO2  -8 of 360"},
    {">", 12, "0x0000000C  FORM LWO2 > TAGS 2 tags  -8 of 13"},
    {">]", 34, "0x00000022  FORM LWO2 > LAYR 0 \"\"  -8 of 18"},
    {">>", 20, "0x00000014  FORM LWO2 > TAGS 2 tags  +0 of 13"},
    {">[", 12, "0x0000000C  FORM LWO2 > TAGS 2 tags  -8 of 13"},
    {">]][", 34, "0x00000022  FORM LWO2 > LAYR 0 \"\"  -8 of 18"},
    {">>[", 12, "0x0000000C  FORM LWO2 > TAGS 2 tags  -8 of 13"},
    {"<", 0, "0x00000000  FORM LWO2  -8 of 360"},
    {">]]]]]]]", 208, "0x000000D0  FORM LWO2 > ENVL  -8 of 24"},
    {">]]]]]]]>", 218, "0x000000DA  FORM LWO2 > ENVL > TYPE  -6 of 2"},
    {">]]]]]]]]", 240, "0x000000F0  FORM LWO2 > SURF \"Default\"  -8 of 120"},
    {">]]]]]]]]>]]>", 296, "0x00000128  FORM LWO2 > SURF \"Default\" > BLOK > IMAP  -6 of 20"},
    {">]]]]]]]]>]]><", 290, "0x00000122  FORM LWO2 > SURF \"Default\" > BLOK  -6 of 72"},
    {">]]]]]]]]>]]><<<", 0, "0x00000000  FORM LWO2  -8 of 360"},
    {"}", 12, "0x0000000C  FORM LWO2 > TAGS 2 tags  -8 of 13"},
    {"}}}}}}}}", 186, "0x000000BA  FORM LWO2 > CLIP > STIL \"images/wood.png\"  -6 of 16"},
    {"}}}}}}}}}}}}}}}}}}}}}}", 348,
     "0x0000015C  FORM LWO2 > SURF \"Default\" > BLOK > TMAP > SIZE  -6 of 14"},
};

TEST_F(InfoRowTest, ChunkKeysMoveThePageAndTheRowFollows) {
  const std::string path = writeTestFile("object.lwo", lwo2Object());
  for (const ChunkKeys& c : kChunkKeys) {
    runViewer([&](sim::Panel& panel) {
      openInViewer(panel, path);
      pressKeys(panel, c.keys);
      EXPECT_EQ(rowLine(panel, 1), c.firstLine) << c.keys;
      EXPECT_EQ(shownOffset(panel), c.position) << c.keys;
      EXPECT_EQ(valueOf(panel, kScrollSlider), c.position * 1000 / 368) << c.keys;
      return 0;
    });
  }
}

TEST_F(InfoRowTest, SearchHitAndJumpMoveTheRowToo) {
  const std::string path = writeTestFile("object.lwo", lwo2Object());
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    sim::changeText(viewerControl(panel, kSearchField), "PNTS");
    EXPECT_EQ(rowLine(panel, 1), "0x0000003C  FORM LWO2 > PNTS 3 points  -8 of 36");
    jumpTo(panel, 65);
    EXPECT_EQ(rowLine(panel, 1), "0x00000041  FORM LWO2 > PNTS 3 points  -3 of 36");
    EXPECT_EQ(rowLine(panel, 2), "Field    PNTS size = 36");
    EXPECT_EQ(rowLine(panel, 3),
              "Intel    s16 0 u16 0 s32 69468160 u32 69468160 f32 1.92781074e-36");
    return 0;
  });
}

TEST_F(InfoRowTest, WithoutAFileTheRowIsBlankAndTheKeysDoNothing) {
  runViewer([&](sim::Panel& panel) {
    const size_t before = drawingCalls(host);
    pressKeys(panel, "][><");
    EXPECT_EQ(drawingCalls(host), before);
    sim::drawCanvas(viewerControl(panel, kInfoRow));
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(rowLine(panel, row), "") << row;
    return 0;
  });
}

TEST_F(InfoRowTest, FileWithoutChunksShowsOnlyThePositionAndTheKeysDoNothing) {
  const std::string path = writeTestFile("plain.txt", std::string(600, 'p'));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    jumpTo(panel, 300);
    const size_t before = drawingCalls(host);
    pressKeys(panel, "][><");
    EXPECT_EQ(drawingCalls(host), before);
    EXPECT_EQ(rowLine(panel, 1), "0x0000012C");
    return 0;
  });
}

// Two files of the same size and date: the second's chunks are its own.
TEST_F(InfoRowTest, AnotherFileOfTheSameSizeAndDateShowsItsOwnChunks) {
  const std::string object = lwo2Object();
  const std::string wave =
      riff("RIFF", "WAVE" + riff("data", std::string(object.size() - 20, '\0')));
  ASSERT_EQ(wave.size(), object.size());
  const std::string first = writeTestFile("first.lwo", object);
  const std::string second = writeTestFile("second.wav", wave);
  std::filesystem::last_write_time(second, std::filesystem::last_write_time(first));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, first);
    EXPECT_EQ(rowLine(panel, 1), "0x00000000  FORM LWO2  -8 of 360");
    openInViewer(panel, second);
    EXPECT_EQ(rowLine(panel, 1), "0x00000000  RIFF WAVE  -8 of 360");
    return 0;
  });
}

// A file saved over by one of the same size and the same time, renamed over
// it (rsync -t, two saves in a second) or written into it (cp -p): the row
// shows the new file's chunks at the next step, as the page does.
TEST_F(InfoRowTest, FileSavedOverWithTheSameSizeAndTimeShowsTheNewChunks) {
  const std::string object = lwo2Object();
  const std::string wave =
      riff("RIFF", "WAVE" + riff("data", std::string(object.size() - 20, '\0')));
  for (bool inPlace : {false, true}) {
    const std::string viewed = writeTestFile(inPlace ? "written.lwo" : "renamed.lwo", object);
    const std::string saved = writeTestFile("saved.wav", wave);
    const auto time = std::filesystem::last_write_time(viewed);
    runViewer([&](sim::Panel& panel) {
      openInViewer(panel, viewed);
      EXPECT_EQ(rowLine(panel, 1), "0x00000000  FORM LWO2  -8 of 360");
      if (inPlace) {
        std::ofstream(viewed, std::ios::binary | std::ios::in) << wave;
      } else {
        std::filesystem::last_write_time(saved, time);
#if defined(_WIN32)
        // Wine refuses to replace an open file in one move (see saveByReplacing).
        EXPECT_TRUE(saveByReplacing(saved, viewed, viewed + ".old"));
#else
        std::filesystem::rename(saved, viewed);
#endif
      }
      std::filesystem::last_write_time(viewed, time);
      sim::pressKey(panel, kKeyEnd);
      sim::pressKey(panel, kKeyHome);
      EXPECT_EQ(rowLine(panel, 1), "0x00000000  RIFF WAVE  -8 of 360") << "in place: " << inPlace;
      return 0;
    });
  }
}

}  // namespace

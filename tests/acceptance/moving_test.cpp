// Moving through a file: the scroll slider, the jump field and the moving
// keys, read off the offsets column and the slider.
#include <cstdint>
#include <string>

#include "tests/acceptance/viewer_actions.h"

namespace {

// Fixture whose withFile helper wraps each scenario in a fresh file of the given size, a running
// viewer open on it, and a final check that host.faults stays empty.
class MovingTest : public ViewerTest {
 protected:
  // Runs the steps on a file of the given size with the viewer open on it.
  template <typename Steps>
  void withFile(int64_t size, Steps steps) {
    // Files over one mebibyte are made sparse, so the gibibyte sizes below need not be written
    // out; smaller ones are written in full with the byte 'm'.
    std::string path = size > (1 << 20) ? makeSparseFile("moving_sparse.bin", size)
                                        : writeTestFile("moving.bin", std::string(size, 'm'));
    runViewer([&](sim::Panel& panel) {
      openInViewer(panel, path);
      steps(panel);
      return 0;
    });
    EXPECT_TRUE(host.faults.empty());
  }
};

// The slider gives fileSize / 1000 whole bytes per unit, capped at the start of the last page of
// 32 rows: 2500 bytes give 2 per unit, so 700 lands at 1400, and 1000 would be 2000 but stops at
// 2500 - 512 = 1988; under 1000 bytes a unit is 0 bytes, so 999 and 100 bytes both stay at 0.
TEST_F(MovingTest, SliderMovesInWholeBytesPerUnitAndStopsAtTheLastPage) {
  const struct {
    int64_t fileSize;
    int columns;
    int sliderValue;
    int64_t offset;
  } cases[] = {
      {999, 16, 500, 0},      {1000, 16, 400, 400},  {1000, 16, 488, 488},
      {1000, 16, 1000, 488},  {2500, 16, 700, 1400}, {2500, 16, 1000, 1988},
      {1999, 16, 1000, 1000}, {1999, 1, 1000, 1000}, {100, 16, 1000, 0},
  };
  for (const auto& c : cases) {
    withFile(c.fileSize, [&](sim::Panel& panel) {
      sim::changeValue(viewerControl(panel, kColumnsSlider), c.columns);
      // The columns go first because they set the page size, and with it where the last page
      // starts; at one column a page is 32 bytes, so 1000 in 1999 bytes is not capped.
      sim::changeValue(viewerControl(panel, kScrollSlider), c.sliderValue);
      EXPECT_EQ(shownOffset(panel), c.offset) << c.fileSize << " bytes, slider " << c.sliderValue;
      EXPECT_EQ(valueOf(panel, kScrollSlider), c.sliderValue)
          << "the slider stays where it was put";
    });
  }
}

// Other moves set the slider to offset * 1000 / size, rounded down: 1999 of 2000 gives 999, not
// 1000, and 1000 gives 500.
TEST_F(MovingTest, SliderFollowsEveryOtherMoveInThousandths) {
  withFile(2000, [](sim::Panel& panel) {
    jumpTo(panel, 1999);
    EXPECT_EQ(valueOf(panel, kScrollSlider), 999);
    jumpTo(panel, 1000);
    EXPECT_EQ(valueOf(panel, kScrollSlider), 500);
    sim::pressKey(panel, 0x1047);
    EXPECT_EQ(valueOf(panel, kScrollSlider), 0);
  });
}

// By the cases, mode 0 sets the offset, mode 1 adds the number and mode 2 subtracts it, and the
// result is kept between 0 and the last byte, 4095, rather than the last page. Leading blanks and
// a sign are read and reading stops at the first non-digit, so "0x40" gives 0 and "junk" leaves 50
// as it was.
TEST_F(MovingTest, JumpReadsASignedDecimalInEachMode) {
  const struct {
    int64_t from;
    const char* text;
    int mode;
    int64_t offset;
  } cases[] = {
      {0, "  +100abc", 0, 100},
      {50, "0x40", 0, 0},
      {50, "-5", 0, 0},
      {50, "-5", 2, 55},
      {50, "10", 1, 60},
      {50, "10", 2, 40},
      {50, "junk", 1, 50},
      {50, "", 0, 0},
      {50, "99999999999999999999999", 1, 4095},
      // The longest texts the field's 24-byte buffer takes, far past 64 bits.
      {50, "-9999999999999999999999", 2, 4095},
      {50, "-9999999999999999999999", 1, 0},
      {50, "2147483647", 1, 4095},
  };
  // One file serves every case, and each case first jumps to its own starting offset, so no case
  // depends on where the one before it left off.
  withFile(4096, [&](sim::Panel& panel) {
    for (const auto& c : cases) {
      jumpTo(panel, c.from);
      jump(panel, c.text, c.mode);
      EXPECT_EQ(shownOffset(panel), c.offset) << '"' << c.text << "\" mode " << c.mode;
      EXPECT_EQ(textOf(panel, kJumpField), c.text) << "the jump text is left as typed";
    }
  });
}

// From 100, the expected 99 and 101 are one byte either way and 84 and 116 one sixteen-byte row;
// from 600, 88 is one 512-byte page back. A page forward from 2000 stops at the last byte, 2009,
// while the last-page key from 5 gives 2010 - 512 = 1498.
TEST_F(MovingTest, KeysMoveByByteRowAndPageWithinTheFile) {
  const struct {
    int64_t from;
    int key;
    int64_t offset;
  } cases[] = {
      {0, 0x1010, 0},     {100, 0x1010, 99},    {100, 0x1011, 101},   {100, 0x1012, 84},
      {100, 0x1013, 116}, {600, 0x1049, 88},    {600, 0x1091, 88},    {100, 0x1043, 612},
      {100, 0x1092, 612}, {2000, 0x1043, 2009}, {2000, 0x1047, 0},    {2000, 0x108F, 0},
      {5, 0x1041, 1498},  {5, 0x1090, 1498},    {2009, 0x1011, 2009},
  };
  withFile(2010, [&](sim::Panel& panel) {
    for (const auto& c : cases) {
      jumpTo(panel, c.from);
      sim::pressKey(panel, c.key);
      EXPECT_EQ(shownOffset(panel), c.offset)
          << "key 0x" << std::hex << c.key << " from " << std::dec << c.from;
    }
  });
}

// A file shorter than one page has its last page at offset 0, so 100 bytes stay at the start.
TEST_F(MovingTest, SmallAndEmptyFilesStayAtTheStart) {
  withFile(100, [](sim::Panel& panel) {
    sim::pressKey(panel, 0x1041);
    EXPECT_EQ(shownOffset(panel), 0);
  });
  // In an empty file no key or jump moves anything: the slider stays at 0, the size reads 0, and
  // row 0's offset column carries the 'c' mark that cleared rows get in a short file.
  withFile(0, [](sim::Panel& panel) {
    const int keys[] = {0x1011, 0x1013, 0x1043, 0x1041};
    for (int key : keys) sim::pressKey(panel, key);
    jumpTo(panel, 10);
    EXPECT_EQ(valueOf(panel, kScrollSlider), 0);
    EXPECT_EQ(textOf(panel, kSizeInfo), "0");
    EXPECT_EQ(shownPage(panel).offsets.marks[0], std::string(10, 'c'));
  });
}

// Three gibibytes need 64-bit offsets everywhere: the last page starts at 3221225472 - 512, the
// slider for 3000000000 is 3000000000 * 1000 / 3221225472 = 931 rounded down, and slider 999 is
// 999 whole units of size / 1000 bytes.
TEST_F(MovingTest, OffsetsPastTwoGibibytesWorkEverywhere) {
  const int64_t size = int64_t{3} << 30;
  withFile(size, [&](sim::Panel& panel) {
    sim::pressKey(panel, 0x1041);
    EXPECT_EQ(shownOffset(panel), size - 512);
    EXPECT_EQ(valueOf(panel, kScrollSlider), 999);
    jumpTo(panel, 3000000000);
    EXPECT_EQ(shownOffset(panel), 3000000000);
    EXPECT_EQ(valueOf(panel, kScrollSlider), 931);
    sim::changeValue(viewerControl(panel, kScrollSlider), 999);
    EXPECT_EQ(shownOffset(panel), int64_t{999} * (size / 1000));
    EXPECT_EQ(textOf(panel, kSizeInfo), "3221225472");
  });
}

// No file is opened here, so the count of drawing calls taken before the keys, jump and slider
// change must be the same after them.
TEST_F(MovingTest, NothingMovesOrDrawsWithoutAFile) {
  runViewer([&](sim::Panel& panel) {
    size_t drawn = drawingCalls(host);
    const int keys[] = {0x1011, 0x1043, 0x1041, 'j', 'w', 's', 'p', 'n'};
    for (int key : keys) sim::pressKey(panel, key);
    jump(panel, "100", 0);
    sim::changeValue(viewerControl(panel, kScrollSlider), 500);
    EXPECT_EQ(drawingCalls(host), drawn);
    EXPECT_TRUE(host.fileRequests.empty()) << "'n' is ignored while no file is open";
    EXPECT_TRUE(host.messages.empty());
    return 0;
  });
}

}  // namespace

// The search as a user meets it: text typed into the search field, the
// Search button, and then either the page starting at the occurrence or the
// "Search string not found." box with the page left where it was.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/acceptance/viewer_fixture.h"

namespace {

constexpr int kText = 0, kTextHex = 1, kCurrent = 2;
const char kNotFound[] = "Search string not found.";

class SearchTest : public ViewerTest {
 protected:
  // Types the text, picks the mode and presses Search.
  static void search(sim::Panel& panel, const std::string& text, int mode = kText) {
    sim::setValue(viewerControl(panel, kSearchModePopup), mode);
    sim::setText(viewerControl(panel, kSearchField), text);
    sim::fireEvent(viewerControl(panel, kSearchButton));
  }

  static void jumpTo(sim::Panel& panel, int64_t offset) {
    sim::setValue(viewerControl(panel, kJumpModePopup), 0);
    sim::changeText(viewerControl(panel, kJumpField), std::to_string(offset));
  }

  // The printable characters of the first row.
  static std::string shownText(sim::Panel& panel) {
    sim::CanvasPage page = sim::readCanvasPage(panel, viewerControl(panel, kDumpCanvas));
    return page.printable.text.at(0);
  }

  int notFoundBoxes() const {
    int count = 0;
    for (const sim::Message& message : host.messages) {
      if (!message.error && message.text == kNotFound && message.secondLine.empty()) ++count;
    }
    return count;
  }
};

TEST_F(SearchTest, OccurrenceAtTheCurrentPositionIsSkipped) {
  std::string path = writeTestFile("search_at_position.bin", "needle and more bytes");
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    search(panel, "needle");
    EXPECT_EQ(shownOffset(panel), 0);
    return 0;
  });
  EXPECT_EQ(notFoundBoxes(), 1);
}

TEST_F(SearchTest, RepeatedSearchStepsThroughOverlappingOccurrences) {
  std::string path = writeTestFile("search_aaaa.bin", "aaaa");
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    search(panel, "aa");
    EXPECT_EQ(shownOffset(panel), 1);
    EXPECT_EQ(notFoundBoxes(), 0);
    search(panel, "aa");
    EXPECT_EQ(shownOffset(panel), 2);
    EXPECT_EQ(notFoundBoxes(), 0);
    search(panel, "aa");
    EXPECT_EQ(shownOffset(panel), 2);
    EXPECT_EQ(notFoundBoxes(), 1);
    return 0;
  });
}

// One occurrence laid across the end of a read, for the first read and the
// second: from position 0 the first read ends at offset 1 + 1024, and the
// second, which keeps three bytes of it and fills a window of 2048, at 3070.
TEST_F(SearchTest, OccurrenceAcrossTheEndOfAReadIsFoundAtItsFirstByte) {
  for (int64_t at : {int64_t{1025 - 2}, int64_t{3070 - 3}, int64_t{3070 - 1}}) {
    std::string bytes(300000, 'q');
    bytes.replace(static_cast<size_t>(at), 4, "WXYZ");
    std::string path = writeTestFile("search_straddle.bin", bytes);
    runViewer([&](sim::Panel& panel) {
      openInViewer(panel, path);
      search(panel, "WXYZ");
      EXPECT_EQ(shownOffset(panel), at);
      EXPECT_EQ(shownText(panel).substr(0, 4), "WXYZ");
      return 0;
    });
  }
  EXPECT_EQ(notFoundBoxes(), 0);
}

TEST_F(SearchTest, OccurrenceEndingAtTheLastByteIsFoundOneRunningPastIsNot) {
  std::string path = writeTestFile("search_end.bin", std::string(2000, '.') + "tail");
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    search(panel, "tail!");
    EXPECT_EQ(shownOffset(panel), 0);
    EXPECT_EQ(notFoundBoxes(), 1);
    search(panel, "tail");
    EXPECT_EQ(shownOffset(panel), 2000);
    EXPECT_EQ(notFoundBoxes(), 1);
    return 0;
  });
}

TEST_F(SearchTest, OnlyEarlierOccurrencesLeaveThePageAndShowTheBox) {
  std::string path = writeTestFile("search_earlier.bin", "..key" + std::string(500, '-'));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    jumpTo(panel, 100);
    search(panel, "key");
    EXPECT_EQ(shownOffset(panel), 100);
    return 0;
  });
  EXPECT_EQ(notFoundBoxes(), 1);
}

TEST_F(SearchTest, HitBeyondFourGibibytesInASparseFileBecomesThePosition) {
  const int64_t at = (int64_t{1} << 32) + 100;
  std::string path = testPath("search_sparse.bin");
  std::ofstream(path, std::ios::binary).close();
  std::filesystem::resize_file(path, static_cast<uintmax_t>(at) + 1000);
  std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).seekp(at) << "far";
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    jumpTo(panel, (int64_t{1} << 32) - 5000);  // the scan still crosses 2^32
    search(panel, "far");
    EXPECT_EQ(shownOffset(panel), at);
    EXPECT_EQ(shownText(panel).substr(0, 3), "far");
    return 0;
  });
  std::filesystem::remove(path);
  EXPECT_EQ(notFoundBoxes(), 0);
}

TEST_F(SearchTest, HexAndTypedPatternsFindTheirBytes) {
  // Offsets: 'AB' at 5, Motorola Long 70000 at 9, Intel Float 1 at 15.
  std::string bytes = std::string("\0\0\0\0\0AB\0\0", 9) + std::string("\x00\x01\x11\x70", 4) +
                      std::string("\0\0", 2) + std::string("\x00\x00\x80\x3f", 4) +
                      std::string(64, '\0');
  std::string path = writeTestFile("search_typed.bin", bytes);
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    search(panel, "4 1 4 2", kTextHex);
    EXPECT_EQ(shownOffset(panel), 5);
    sim::changeValue(viewerControl(panel, kTypePopup), 2);       // Long
    sim::changeValue(viewerControl(panel, kByteOrderPopup), 1);  // Motorola
    search(panel, "70000", kCurrent);
    EXPECT_EQ(shownOffset(panel), 9);
    sim::changeValue(viewerControl(panel, kTypePopup), 3);       // Float
    sim::changeValue(viewerControl(panel, kByteOrderPopup), 0);  // Intel
    jumpTo(panel, 0);
    search(panel, "1", kCurrent);
    EXPECT_EQ(shownOffset(panel), 15);
    return 0;
  });
  EXPECT_EQ(notFoundBoxes(), 0);
}

TEST_F(SearchTest, EmptyTextDoesNothingAndAnEmptyPatternShowsTheBox) {
  std::string path = writeTestFile("search_empty.bin", "xyz xyz xyz");
  runViewer([&](sim::Panel& panel) {
    search(panel, "xyz");  // no file open yet: nothing at all
    openInViewer(panel, path);
    search(panel, "");
    EXPECT_EQ(notFoundBoxes(), 0);
    search(panel, "xyz", kTextHex);  // no hex digit pair in it
    EXPECT_EQ(notFoundBoxes(), 1);
    search(panel, "xyz");
    EXPECT_EQ(shownOffset(panel), 4);
    return 0;
  });
  EXPECT_EQ(notFoundBoxes(), 1);
}

}  // namespace

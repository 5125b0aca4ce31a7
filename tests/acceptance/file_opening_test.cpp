// Choosing and opening a file: the requester, the file-name field, and what
// the user sees for files that cannot or must not be viewed.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "tests/acceptance/viewer_actions.h"

namespace {

// Adds helpers for what the user does in the viewer panel and for checking what the host was last
// asked to show.
class FileOpeningTest : public ViewerTest {
 protected:
  void typeFileName(sim::Panel& panel, const std::string& name) {
    // Sets the field's text and raises its change, as a typed and confirmed name would.
    sim::changeText(viewerControl(panel, kFileNameField), name);
  }

  bool lastErrorIs(const std::string& text, const std::string& secondLine) const {
    // Looks only at the newest message and is false when none was shown; the error flag and both
    // lines must match.
    return !host.messages.empty() && host.messages.back().error &&
           host.messages.back().text == text && host.messages.back().secondLine == secondLine;
  }
};

TEST_F(FileOpeningTest, FirstRequesterStartsInTheContentFolderAndLaterOnesWhereTheUserWas) {
  host.contentFolder = "/projects/scenes";
  std::string path = writeTestFile("opening_seed.bin", "0123456789");
  runViewer([&](sim::Panel& panel) {
    // A -1 answer is a cancel, as the cancelled-requester test shows, so this requester opens
    // nothing.
    sim::queueFileAnswer(host, -1, std::nullopt);
    sim::fireEvent(viewerControl(panel, kNewButton));
    openInViewer(panel, path);
    host.contentFolder = "/elsewhere";
    sim::queueFileAnswer(host, -1, std::nullopt);
    sim::pressKey(panel, 'n');
    return 0;
  });
  // The requester is asked for three times; the second still starts in the content folder because
  // no file had been chosen before it, and the third no longer follows the content folder.
  ASSERT_EQ(host.fileRequests.size(), 3u);
  EXPECT_EQ(host.fileRequests[0].title, "View");
  EXPECT_EQ(host.fileRequests[0].path, "/projects/scenes");
  // 256 bytes of room, which is why LongContentFolderIsCutToFit expects the folder cut to 255
  // characters.
  EXPECT_EQ(host.fileRequests[0].bufferLength, 256);
  EXPECT_EQ(host.fileRequests[1].path, "/projects/scenes");
  EXPECT_NE(host.fileRequests[2].path, "/elsewhere") << "once a file was chosen";
  EXPECT_EQ(sim::callTexts(host, "global").back(), "Directory Info");
}

TEST_F(FileOpeningTest, OpeningHasTheHostRedrawTheDumpCanvasInFull) {
  std::string path = writeTestFile("redrawn.bin", "abc");
  runViewer([&](sim::Panel& panel) {
    // Clearing first leaves only the calls the open makes, so exactly one draw of the dump canvas
    // is expected.
    host.calls.clear();
    openInViewer(panel, path);
    std::vector<std::vector<long long>> draws;
    for (const sim::HostCall* call : sim::callsTo(host, "control.draw"))
      if (call->control == kDumpCanvas) draws.push_back(call->numbers);
    EXPECT_EQ(draws, (std::vector<std::vector<long long>>{{3}}));
    return 0;
  });
}

TEST_F(FileOpeningTest, RequesterWithoutFolderInfoKeepsItsPath) {
  // With the folder service withheld, the requester is started with an empty path.
  host.withheldServices.insert("Directory Info");
  runViewer([&](sim::Panel& panel) {
    sim::queueFileAnswer(host, -1, std::nullopt);
    firePanelHook(panel);
    return 0;
  });
  ASSERT_EQ(host.fileRequests.size(), 1u);
  EXPECT_EQ(host.fileRequests[0].path, "");
}

TEST_F(FileOpeningTest, LongContentFolderIsCutToFit) {
  host.contentFolder = "/" + std::string(400, 'f');
  runViewer([&](sim::Panel& panel) {
    sim::queueFileAnswer(host, -1, std::nullopt);
    firePanelHook(panel);
    return 0;
  });
  ASSERT_EQ(host.fileRequests.size(), 1u);
  EXPECT_EQ(host.fileRequests[0].path, host.contentFolder->substr(0, 255));
}

TEST_F(FileOpeningTest, CancelledRequesterChangesNothingAndZeroReopens) {
  std::string path = writeTestFile("opening_zero.bin", std::string(2000, 'z'));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    jumpTo(panel, 700);
    // Answer -1 is refused even though it names a path: the name field and the offset 700 stay as
    // they were.
    sim::queueFileAnswer(host, -1, "/never/opened");
    firePanelHook(panel);
    EXPECT_EQ(textOf(panel, kFileNameField), path);
    EXPECT_EQ(shownOffset(panel), 700);
    // Answer 0 with no path reopens the current file from the top, setting both the offset and the
    // scroll slider back to 0.
    sim::queueFileAnswer(host, 0, std::nullopt);
    firePanelHook(panel);
    EXPECT_EQ(shownOffset(panel), 0);
    EXPECT_EQ(valueOf(panel, kScrollSlider), 0);
    return 0;
  });
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(FileOpeningTest, UnopenableNameAfterAnOpenFileLeavesNoFileOpen) {
  std::string path = writeTestFile("opening_first.bin", std::string(600, 'a'));
  std::string missing = testPath("opening_missing.bin");
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    jumpTo(panel, 100);
    typeFileName(panel, missing);
    // The failed open closes the file that was open but leaves its size shown.
    EXPECT_TRUE(lastErrorIs("Couldn't open", missing));
    EXPECT_FALSE(sim::isFileOpenInProcess(path));
    EXPECT_EQ(textOf(panel, kSizeInfo), "600") << "the old facts stay";
    // From here on a key and a jump must draw nothing, since no file is open to draw.
    size_t drawn = drawingCalls(host);
    sim::pressKey(panel, 0x1043);
    jumpTo(panel, 10);
    EXPECT_EQ(drawingCalls(host), drawn);
    return 0;
  });
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(FileOpeningTest, EmptyNameKeepsTheFileOpen) {
  std::string path = writeTestFile("opening_keep.bin", std::string(600, 'k'));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    typeFileName(panel, "");
    EXPECT_TRUE(sim::isFileOpenInProcess(path));
    sim::pressKey(panel, 0x1011);
    // The key still moves the view, to offset 1, so the file opened before the empty name is still
    // in use.
    EXPECT_EQ(shownOffset(panel), 1);
    return 0;
  });
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(FileOpeningTest, OnlyRegularFilesOfTenDigitSizesAreViewed) {
  std::string folder = testPath("opening_folder");
  std::filesystem::create_directories(folder);
  // Sparse files reach these sizes without filling the disk: the first is the largest size with
  // ten digits, the second needs eleven.
  std::string largest = makeSparseFile("opening_largest.bin", 9999999999);
  std::string tooLarge = makeSparseFile("opening_too_large.bin", 10000000000);
  struct Case {
    std::string name;
    const char* error;  // null: opens
  };
  std::vector<Case> cases = {
      {folder, "Couldn't open"},
      {largest, nullptr},
      {tooLarge, "File too large to view"},
  };
#if !defined(_WIN32)
  std::string fifo = testPath("opening_fifo");
  // Removes a fifo left by an earlier run so that mkfifo does not fail on an existing name.
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  cases.push_back({fifo, "Couldn't open"});
  cases.push_back({"/dev/zero", "Couldn't open"});
#endif
  for (const Case& c : cases) {
    // Cleared for each case so that lastErrorIs and the empty check see only this case's box.
    host.messages.clear();
    runViewer([&](sim::Panel& panel) {
      typeFileName(panel, c.name);
      if (c.error) {
        EXPECT_TRUE(lastErrorIs(c.error, c.name)) << c.name;
        sim::pressKey(panel, 0x1043);
        // With no file open, the first row's offset marks are ten 'n'.
        EXPECT_EQ(shownPage(panel).offsets.marks[0], std::string(10, 'n')) << c.name;
      } else {
        EXPECT_TRUE(host.messages.empty()) << c.name;
        sim::pressKey(panel, 0x1041);
        // The last page starts 512 bytes before the end at 9999999487, and row 31 adds 31 * 16 =
        // 496 to reach 9999999983, still ten digits.
        EXPECT_EQ(shownOffset(panel), 9999999999 - 512);
        EXPECT_EQ(shownPage(panel).offsets.text[31], "9999999983");
      }
      // A refused name must not remain open in the process.
      EXPECT_FALSE(c.error && sim::isFileOpenInProcess(c.name)) << c.name;
      return 0;
    });
  }
}

}  // namespace

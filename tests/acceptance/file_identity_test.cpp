// The file behind the shown name, as other programs change it while it is
// viewed: saved over by renaming, pointed at a new version, deleted, grown
// or appended to between the viewer's own steps.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "host/codes.h"
#include "tests/acceptance/viewer_actions.h"

namespace {

namespace fs = std::filesystem;

const char kFollowed[] = "File was saved over; showing the new one";
const char kNotFound[] = "Search string not found.";

// How another program puts a new version under the viewed name.
enum class Save { kRenamedOver, kMovedAwayAndIn, kLinkRepointed };

struct SaveCase {
  const char* name;
  Save save;
};

const SaveCase kSaves[] = {
    {"RenamedOver", Save::kRenamedOver},
    {"MovedAwayAndIn", Save::kMovedAwayAndIn},
    {"LinkRepointed", Save::kLinkRepointed},
};

class SavedOverTest : public ViewerTest, public ::testing::WithParamInterface<SaveCase> {
 protected:
  fs::path folder = testFolder("saved_over");
  fs::path viewed = folder / "scene.lws";
  fs::path oldVersion = folder / "scene.1.lws";
  fs::path newVersion = folder / "scene.2.lws";

  // The name to open, holding the old version; a link to it for kLinkRepointed.
  void prepare(Save save) {
    std::ofstream(save == Save::kLinkRepointed ? oldVersion : viewed, std::ios::binary)
        << std::string(40, 'o');
    std::ofstream(newVersion, std::ios::binary) << "0123456789";
    if (save != Save::kLinkRepointed) return;
    std::error_code error;
    fs::create_symlink(oldVersion, viewed, error);
    if (error) GTEST_SKIP() << "symbolic links cannot be made here: " << error.message();
  }

  void saveOver(Save save) {
    switch (save) {
      case Save::kRenamedOver:
#if defined(_WIN32)
        // Wine refuses to replace an open file in one move (see saveByReplacing).
        ASSERT_TRUE(saveByReplacing(newVersion, viewed, oldVersion));
#else
        ASSERT_EQ(std::rename(newVersion.c_str(), viewed.c_str()), 0);
#endif
        break;
      case Save::kMovedAwayAndIn:
        ASSERT_TRUE(saveByReplacing(newVersion, viewed, oldVersion));
        break;
      case Save::kLinkRepointed:
        fs::remove(viewed);
        fs::create_symlink(newVersion, viewed);
        break;
    }
  }

  std::vector<std::string> boxes() const {
    std::vector<std::string> seen;
    for (const sim::Message& message : host.messages)
      seen.push_back((message.error ? "!" : "") + message.text + "|" + message.secondLine);
    return seen;
  }
};

TEST_P(SavedOverTest, NextStepShowsTheNewFileAndSaysSoOnce) {
  prepare(GetParam().save);
  if (IsSkipped()) return;
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, viewed.string());
    jumpTo(panel, 20);
    saveOver(GetParam().save);
    EXPECT_EQ(firstRowText(panel), std::string(16, 'o')) << "nothing happens between steps";
    sim::drawCanvas(viewerControl(panel, kDumpCanvas));
    EXPECT_EQ(textOf(panel, kSizeInfo), "10");
    EXPECT_EQ(shownOffset(panel), 9) << "the position is kept within the shorter file";
    EXPECT_EQ(firstRowText(panel), "9");
    sim::pressKey(panel, kKeyHome);
    EXPECT_EQ(firstRowText(panel), "0123456789");
    return 0;
  });
  EXPECT_EQ(boxes(), std::vector<std::string>{std::string(kFollowed) + "|" + viewed.string()});
}

INSTANTIATE_TEST_SUITE_P(Saves, SavedOverTest, ::testing::ValuesIn(kSaves),
                         [](const ::testing::TestParamInfo<SaveCase>& save) {
                           return std::string(save.param.name);
                         });

TEST_P(SavedOverTest, PrintIntoTheNameSavedOverWhileTheDialogIsOpenIsRefused) {
  prepare(GetParam().save);
  if (IsSkipped()) return;
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, viewed.string());
    sim::queueDriver(host, [&](sim::Panel& dialog) {
      saveOver(GetParam().save);
      sim::setText(*sim::findControlByLabel(dialog, "File"), viewed.string());
      sim::setValue(*sim::findControlByLabel(dialog, "Mode"), 0);
      return 1;
    });
    sim::pressKey(panel, 'p');
    return 0;
  });
  EXPECT_EQ(readBytes(viewed), "0123456789") << "the saved file was printed over";
  // The print takes the file as it is once the dialog closes: the viewer
  // follows the saved file first, and that is the file the output would be.
  const std::vector<std::string> expected{
      std::string(kFollowed) + "|" + viewed.string(),
      "!Can't print into the file being viewed|" + viewed.string()};
  EXPECT_EQ(boxes(), expected);
}

TEST_F(ViewerTest, DeletedFileStaysShownWithoutABox) {
  const fs::path viewed = testFolder("deleted") / "scene.lws";
  std::ofstream(viewed, std::ios::binary) << "still here";
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, viewed.string());
    std::error_code error;
    EXPECT_TRUE(fs::remove(viewed, error)) << error.message();
    sim::drawCanvas(viewerControl(panel, kDumpCanvas));
    sim::pressKey(panel, 'z');  // no command: the key only takes the file as it is now
    EXPECT_EQ(firstRowText(panel), "still here");
    EXPECT_EQ(textOf(panel, kSizeInfo), "10");
    return 0;
  });
  EXPECT_TRUE(host.messages.empty());
}

// Bytes added between the viewer's measure at the key and the scan.
TEST_F(ViewerTest, HitInBytesAppendedAsTheSearchStartsIsShownWhereItLies) {
  const std::string path = writeTestFile("appended.bin", std::string(2000, '.'));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    sim::setText(viewerControl(panel, kSearchField), "needle");
    host.whenCalled["control.get"] = [&] {
      std::ofstream(path, std::ios::binary | std::ios::app) << "needle";
    };
    sim::pressKey(panel, 's');
    EXPECT_EQ(shownOffset(panel), 2000);
    EXPECT_EQ(firstRowText(panel), "needle");
    return 0;
  });
  EXPECT_TRUE(host.messages.empty());
}

// The icon's draw must not swallow a change that the page never shows.
TEST_F(ViewerTest, IconRedrawLeavesTheNextKeyToShowTheChangedFile) {
  const std::string path = writeTestFile("rewritten.bin", std::string(100, 'a'));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(200, 'b');
    sim::drawCanvas(viewerControl(panel, kIconCanvas));
    sim::pressKey(panel, 'z');  // no command: the key only takes the file as it is now
    EXPECT_EQ(firstRowText(panel), std::string(16, 'b'));
    EXPECT_EQ(textOf(panel, kSizeInfo), "200");
    return 0;
  });
}

// Ten digits hold every offset of a viewable file; a file that grows past it
// is viewed up to it, on screen and in print.
TEST_F(ViewerTest, FileGrownPastTheLargestViewableSizeNeverLosesAnOffsetDigit) {
  constexpr int64_t kLargest = 9999999999;
  const std::string path = makeSparseFile("grown.bin", kLargest - 100);
  const std::string output = testPath("out.txt");
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    fs::resize_file(path, static_cast<std::uintmax_t>(kLargest + 600));
    jumpTo(panel, kLargest + 500);
    EXPECT_EQ(textOf(panel, kSizeInfo), std::to_string(kLargest + 600));
    EXPECT_EQ(shownOffset(panel), kLargest - 1);
    sim::pressKey(panel, kKeyPageUp);
    sim::pressKey(panel, kKeyPageDown);
    EXPECT_EQ(shownOffset(panel), kLargest - 1);
    sim::queueDriver(host, [&](sim::Panel& dialog) {
      sim::setText(*sim::findControlByLabel(dialog, "File"), output);
      sim::setValue(*sim::findControlByLabel(dialog, "Range"), 0);
      return 1;
    });
    sim::pressKey(panel, 'p');
    return 0;
  });
  std::ifstream printed(output);
  std::vector<std::string> lines;
  for (std::string line; std::getline(printed, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 13), "   9999999998");
}

#if !defined(_WIN32)
// Files under /proc report no size but hold text: the page, the search and
// the print all take them at their reported size, so a search never finds
// a place the viewer cannot move to.
TEST_F(ViewerTest, FileReportingNoSizeIsEmptyToThePageTheSearchAndThePrint) {
  const std::string path = "/proc/version";
  if (readBytes(path).find("version") == std::string::npos) GTEST_SKIP() << "no /proc/version here";
  const std::string output = testPath("out.txt");
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    EXPECT_EQ(textOf(panel, kSizeInfo), "0");
    EXPECT_EQ(firstRowText(panel), "");
    sim::setText(viewerControl(panel, kSearchField), "version");
    sim::pressKey(panel, 's');
    sim::queueDriver(host, [&](sim::Panel& dialog) {
      sim::setText(*sim::findControlByLabel(dialog, "File"), output);
      sim::setValue(*sim::findControlByLabel(dialog, "Range"), 1);
      return 1;
    });
    sim::pressKey(panel, 'p');
    return 0;
  });
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, kNotFound);
  EXPECT_EQ(readBytes(output), "Hexlume Output\n");
}
#endif

}  // namespace

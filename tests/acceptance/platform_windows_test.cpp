// Where Windows differs from the Linux build: text streams turn "\n" into CR LF
// and would end a read at Ctrl-Z, `long` holds only 32 bits, file times pass
// through another C runtime, and some names open devices instead of files.
// The tests hold on every platform; the device names exist only on Windows.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "tests/acceptance/viewer_actions.h"

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(kLineEnd, start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + kLineEnd.size();
  }
  return lines;
}

class PlatformTest : public ViewerTest {
 protected:
  // Presses 'p' and confirms the dialog with the output file and the range
  // (0 the page on screen, 1 the whole file); the other settings stay as loaded.
  static void printTo(sim::Panel& viewer, const std::string& output, int range) {
    sim::queueDriver(sim::currentHost(), [output, range](sim::Panel& dialog) {
      sim::setText(*sim::findControlByLabel(dialog, "File"), output);
      sim::setValue(*sim::findControlByLabel(dialog, "Range"), range);
      return 1;
    });
    sim::pressKey(viewer, 'p');
  }
};

TEST_F(PlatformTest, LineEndsAndCtrlZInTheFileAreViewedAndPrintedAsBytes) {
  const std::string bytes = "A\r\n\x1a\r\nB\n";
  std::string path = writeTestFile("platform_text_bytes.bin", bytes);
  std::string output = testPath("out.txt");
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    EXPECT_EQ(textOf(panel, kSizeInfo), "8");
    EXPECT_EQ(shownPage(panel).values.text[0], " 41 0D 0A 1A 0D 0A 42 0A" + std::string(24, ' '));
    printTo(panel, output, 1);
    return 0;
  });
  EXPECT_EQ(readBytes(output), "Hexlume Output" + kLineEnd + std::string(12, ' ') + "0" + "   " +
                                   " 41 0D 0A 1A 0D 0A 42 0A" + std::string(24, ' ') +
                                   "   A     B " + kLineEnd);
}

TEST_F(PlatformTest, OffsetsPastFourGibibytesAreShownAndPrintedWhole) {
  const int64_t fourGiB = int64_t{1} << 32;
  std::string path = makeSparseFile("platform_past_4g.bin", fourGiB + 64);
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(fourGiB + 16);
    file << "XY";
  }
  std::string output = testPath("out.txt");
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    EXPECT_EQ(textOf(panel, kSizeInfo), "4294967360");
    jumpTo(panel, fourGiB);
    sim::CanvasPage page = shownPage(panel);
    EXPECT_EQ(page.offsets.text[0], "4294967296");
    EXPECT_EQ(page.offsets.text[3], "4294967344");
    EXPECT_EQ(page.values.text[1].substr(0, 9), " 58 59 00");
    printTo(panel, output, 0);
    return 0;
  });
  std::vector<std::string> lines = splitLines(readBytes(output));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].substr(0, 13), "   4294967296");
  EXPECT_EQ(lines[2].substr(0, 25), "   4294967312    58 59 00");
  EXPECT_EQ(lines[4].substr(0, 13), "   4294967344");
}

TEST_F(PlatformTest, DatesFrom1901To2446ShowTheLocalTime) {
  std::string path = writeTestFile("platform_dated.bin", "dated");
  for (const ShownDate& date : kShownDates) {
    setModified(path, momentOf(date));
    runViewer([&](sim::Panel& panel) {
      openInViewer(panel, path);
      EXPECT_EQ(textOf(panel, kDateInfo), date.shown);
      return 0;
    });
  }
}

// A name is read as UTF-8 when it is valid UTF-8 beyond ASCII, so names in any
// language are viewed and printed to, and "café" in UTF-8 never means the file
// that the same bytes would name in the ANSI code page ("cafÃ©").
TEST_F(PlatformTest, NamesInAnyLanguageAreViewedAndPrintedToUnderThatName) {
  struct Case {
    const char* what;
    const char* name;   // in UTF-8, as the viewer is handed it
    const char* other;  // a file beside it that must stay untouched, or null
  } const cases[] = {
      {"cyrillic", "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82", nullptr},
      {"emoji", "\xF0\x9F\x8E\xA8 scene", nullptr},
      {"trap", "caf\xC3\xA9", "caf\xC3\x83\xC2\xA9"},
      {"trap-other", "caf\xC3\x83\xC2\xA9", "caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path folder = testFolder(c.what);
    const std::string name = std::string(c.name) + ".bin";
    const std::string printed = std::string(c.name) + ".txt";
    std::ofstream(folder / std::filesystem::u8path(name), std::ios::binary) << c.what;
    for (const char* extension : {".bin", ".txt"}) {
      if (c.other)
        std::ofstream(folder / std::filesystem::u8path(c.other + std::string(extension))) << "x";
    }
    runViewer([&](sim::Panel& panel) {
      openInViewer(panel, folder.string() + "/" + name);
      EXPECT_EQ(textOf(panel, kSizeInfo), std::to_string(std::string(c.what).size())) << c.what;
      EXPECT_EQ(firstRowText(panel), c.what);
      printTo(panel, folder.string() + "/" + printed, 1);
      return 0;
    });
    EXPECT_TRUE(host.messages.empty()) << c.what << ": " << host.messages.at(0).text;
    EXPECT_EQ(readBytes(folder / std::filesystem::u8path(printed)).substr(0, 14), "Hexlume Output")
        << c.what;
    if (c.other) {
      EXPECT_EQ(readBytes(folder / std::filesystem::u8path(c.other + std::string(".txt"))), "x");
    }
    // Nothing else appeared: the names on disk are the ones asked for.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              c.other ? 4 : 2)
        << c.what;
  }
}

// Another program saves over the viewed file, then deletes it.
TEST_F(PlatformTest, ViewedFileCanBeReplacedAndDeletedWhileViewed) {
  const std::filesystem::path folder = testFolder("saved");
  const std::filesystem::path viewed = folder / "scene.lws";
  const std::filesystem::path saved = folder / "scene.lws.new";
  const std::filesystem::path backup = folder / "scene.lws.bak";
  std::ofstream(viewed, std::ios::binary) << "old scene";
  std::ofstream(saved, std::ios::binary) << "new scene";
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, viewed.string());
    EXPECT_TRUE(saveByReplacing(saved, viewed, backup));
    EXPECT_EQ(readBytes(viewed), "new scene");
    EXPECT_EQ(firstRowText(panel), "old scene");
    openInViewer(panel, viewed.string());
    EXPECT_EQ(firstRowText(panel), "new scene");
    std::error_code deleted;
    EXPECT_TRUE(std::filesystem::remove(viewed, deleted)) << deleted.message();
    return 0;
  });
  // Windows may keep a deleted name until its last handle is closed.
  EXPECT_FALSE(std::filesystem::exists(viewed));
  EXPECT_EQ(readBytes(backup), "old scene");
}

#if defined(_WIN32)
// A name in the Western ANSI code page is not valid UTF-8 and reads as ANSI.
TEST_F(PlatformTest, AccentedNameInTheAnsiCodePageIsViewedAndPrintedTo) {
  if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page here is not Western (1252)";
  const std::filesystem::path folder = testFolder("ansi");
  std::ofstream(folder / L"caf\u00E9.bin", std::ios::binary) << "ansi";
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, folder.string() + "\\caf\xE9.bin");
    EXPECT_EQ(firstRowText(panel), "ansi");
    printTo(panel, folder.string() + "\\caf\xE9.txt", 1);
    return 0;
  });
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(readBytes(folder / L"caf\u00E9.txt").substr(0, 14), "Hexlume Output");
}

// Reading the console would wait for a keyboard the host's user never sees,
// as a FIFO with no writer would on Linux.
TEST_F(PlatformTest, WindowsDeviceNamesAreRefusedWithoutWaiting) {
  for (const char* name : {"NUL", "CON", "CONIN$", "C:\\NUL", "\\\\.\\pipe\\hexlume-nobody"}) {
    host.messages.clear();
    runViewer([&](sim::Panel& panel) {
      sim::changeText(viewerControl(panel, kFileNameField), name);
      return 0;
    });
    ASSERT_EQ(host.messages.size(), 1u) << name;
    EXPECT_TRUE(host.messages[0].error);
    EXPECT_EQ(host.messages[0].text, "Couldn't open");
    EXPECT_EQ(host.messages[0].secondLine, name);
  }
}
#endif

}  // namespace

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

// The boxes shown so far, each as its text and second line.
std::vector<std::string> shownBoxes(const sim::Host& host) {
  std::vector<std::string> boxes;
  for (const sim::Message& message : host.messages)
    boxes.push_back(message.text + ": " + message.secondLine);
  return boxes;
}

size_t entriesIn(const std::filesystem::path& folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                           std::filesystem::directory_iterator()));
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
// that the same bytes would name in the ANSI code page ("cafÃ©"). On Windows
// with that code page, such a file beside it makes the name refused instead.
TEST_F(PlatformTest, NamesInAnyLanguageAreViewedAndPrintedToUnderThatName) {
  struct Case {
    const char* what;
    const char* name;      // in UTF-8, as the viewer is handed it
    const char* other;     // a file beside it that must stay untouched, or null
    bool otherIsAnsiName;  // the name's bytes read as `other` in the Western ANSI code page
  } const cases[] = {
      {"cyrillic", "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82", nullptr, false},
      {"emoji", "\xF0\x9F\x8E\xA8 scene", nullptr, false},
      {"trap", "caf\xC3\xA9", "caf\xC3\x83\xC2\xA9", true},
      {"trap-other", "caf\xC3\x83\xC2\xA9", "caf\xC3\xA9", false},
  };
  for (const Case& c : cases) {
    host.messages.clear();
#if defined(_WIN32)
    const bool readsTwoWays = c.otherIsAnsiName && GetACP() == 1252;
#else
    const bool readsTwoWays = false;
#endif
    const std::filesystem::path folder = testFolder(c.what);
    const std::string name = std::string(c.name) + ".bin";
    const std::string printed = std::string(c.name) + ".txt";
    std::ofstream(folder / std::filesystem::u8path(name), std::ios::binary) << c.what;
    for (const char* extension : {".bin", ".txt"}) {
      if (c.other)
        std::ofstream(folder / std::filesystem::u8path(c.other + std::string(extension))) << "x";
    }
    if (readsTwoWays) {
      runViewer([&](sim::Panel& panel) {
        openInViewer(panel, folder.string() + "/" + name);
        return 0;
      });
      EXPECT_EQ(shownBoxes(host),
                std::vector<std::string>{"Couldn't open: " + folder.string() + "/" + name})
          << c.what;
      EXPECT_EQ(readBytes(folder / std::filesystem::u8path(c.other + std::string(".txt"))), "x");
      EXPECT_EQ(entriesIn(folder), 3u) << c.what;
      continue;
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
    EXPECT_EQ(entriesIn(folder), c.other ? 4u : 2u) << c.what;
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

// These bytes are valid UTF-8 for "CAFɖmenu" and, in the Western ANSI code
// page, the name "CAFÉ–menu". While a file exists under the
// reading the viewer would not choose, nobody can tell which one the user
// meant, so the name is refused rather than guessed at.
TEST_F(PlatformTest, NameThatReadsTwoWaysIsRefusedWhileItsOtherReadingExists) {
  if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page here is not Western (1252)";
  const std::string name = "CAF\xC9\x96menu";
  const std::wstring asAnsi = L"CAF\u00C9\u2013menu";
  const std::wstring asUtf8 = L"CAF\u0256menu";
  struct Case {
    const char* what;
    bool ansiExists, utf8Exists;
  } const cases[] = {
      {"both-exist", true, true},
      {"only-ansi-exists", true, false},
      {"only-utf8-exists", false, true},
  };
  for (const Case& c : cases) {
    host.messages.clear();
    const std::filesystem::path folder = testFolder(c.what);
    std::ofstream(folder / "plain.bin", std::ios::binary) << "plain";
    for (const wchar_t* extension : {L".bin", L".txt"}) {
      if (c.ansiExists) std::ofstream(folder / (asAnsi + extension), std::ios::binary) << "ansi";
      if (c.utf8Exists) std::ofstream(folder / (asUtf8 + extension), std::ios::binary) << "utf8";
    }
    const std::string typed = folder.string() + "\\" + name;
    runViewer([&](sim::Panel& panel) {
      sim::changeText(viewerControl(panel, kFileNameField), typed + ".bin");
      if (!c.ansiExists) {
        EXPECT_EQ(firstRowText(panel), "utf8") << c.what;
      }
      openInViewer(panel, (folder / "plain.bin").string());
      printTo(panel, typed + ".txt", 1);
      return 0;
    });
    if (c.ansiExists) {
      const std::vector<std::string> refused = {"Couldn't open: " + typed + ".bin",
                                                "Couldn't write: " + typed + ".txt"};
      EXPECT_EQ(shownBoxes(host), refused) << c.what;
      EXPECT_EQ(readBytes(folder / (asAnsi + L".txt")), "ansi") << c.what;
    } else {
      EXPECT_TRUE(host.messages.empty()) << c.what;
      EXPECT_EQ(readBytes(folder / (asUtf8 + L".txt")).substr(0, 14), "Hexlume Output") << c.what;
    }
    if (c.ansiExists && c.utf8Exists) {
      EXPECT_EQ(readBytes(folder / (asUtf8 + L".txt")), "utf8");
    }
    EXPECT_EQ(entriesIn(folder), 1u + 2 * (c.ansiExists + c.utf8Exists)) << c.what;
  }
}

// Code page 932 would read a sequence it does not hold as its placeholder
// "・", the name of another file. Runs where the ANSI code page is
// Japanese, as the suite's Japanese run of these tests sets it.
TEST_F(PlatformTest, CodePage932NameThatDoesNotReadIsRefused) {
  if (GetACP() != 932) GTEST_SKIP() << "the ANSI code page here is not Japanese (932)";
  const std::filesystem::path folder = testFolder("cp932");
  const std::wstring placeholder = L"\u30FB", test = L"\u30C6\u30B9\u30C8";
  for (const wchar_t* extension : {L".bin", L".txt"})
    std::ofstream(folder / (placeholder + extension), std::ios::binary) << "placeholder";
  std::ofstream(folder / (test + L".bin"), std::ios::binary) << "test";
  const std::string invalid = folder.string() + "\\\x81\x7F";
  const std::string valid = folder.string() + "\\\x83\x65\x83\x58\x83\x67";
  runViewer([&](sim::Panel& panel) {
    sim::changeText(viewerControl(panel, kFileNameField), invalid + ".bin");
    sim::changeText(viewerControl(panel, kFileNameField), valid + ".bin");
    EXPECT_EQ(firstRowText(panel), "test");
    printTo(panel, invalid + ".txt", 1);
    printTo(panel, valid + ".txt", 1);
    return 0;
  });
  const std::vector<std::string> refused = {"Couldn't open: " + invalid + ".bin",
                                            "Couldn't write: " + invalid + ".txt"};
  EXPECT_EQ(shownBoxes(host), refused);
  EXPECT_EQ(readBytes(folder / (placeholder + L".txt")), "placeholder");
  EXPECT_EQ(readBytes(folder / (test + L".txt")).substr(0, 14), "Hexlume Output");
  EXPECT_EQ(entriesIn(folder), 4u);
}

// A colon past the drive names an alternate data stream of another file, and
// a device name opens the device whatever extension, case, dots or spaces
// follow it. Wine gives the superscript digits and colons no such meaning, and
// makes plain files of them: here only the refusal by name keeps them out.
TEST_F(PlatformTest, NamesOfStreamsAndDevicesAreRefusedBeforeOpening) {
  const std::filesystem::path folder = testFolder("devices");
  std::ofstream(folder / "plain.bin", std::ios::binary) << "plain";
  std::ofstream(folder / L"COM\u00B9.bin", std::ios::binary) << "port";
  const std::string port = folder.string() + "\\COM\xC2\xB9.bin";
  const std::vector<std::string> outputs = {"render 12:30.txt", "notes.txt:hidden",
                                            "LPT\xC2\xB2.txt",  "com\xC2\xB3 .log.",
                                            "Nul.txt",          "nul .txt"};
  runViewer([&](sim::Panel& panel) {
    sim::changeText(viewerControl(panel, kFileNameField), port);
    openInViewer(panel, (folder / "plain.bin").string());
    for (const std::string& output : outputs) printTo(panel, folder.string() + "\\" + output, 1);
    return 0;
  });
  std::vector<std::string> refused = {"Couldn't open: " + port};
  for (const std::string& output : outputs)
    refused.push_back("Couldn't write: " + folder.string() + "\\" + output);
  EXPECT_EQ(shownBoxes(host), refused);
  EXPECT_EQ(entriesIn(folder), 2u);
  EXPECT_EQ(readBytes(folder / L"COM\u00B9.bin"), "port");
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

// Printing to a file, as a user does it: 'p' in the viewer, the "Print to
// File" dialog, and the output file it leaves behind.

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/codes.h"
#include "sim/host.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

// Binary, so no line ends are translated; the temporary stream closes at the end of the statement,
// so the bytes are on disk before the next line runs.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string spaces(int count) { return std::string(count, ' '); }

// Byte i is i*7+3 cut to 8 bits: 0 gives 3, 5 gives 38, 37 gives 262, which wraps to 6. Since 7 is
// odd, any 256 bytes in a row hold every value once, printable and not.
std::string bytesCounting(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(i * 7 + 3);
  return bytes;
}

// What a dump line of bytes shown as Byte with all three fields reads,
// worked out independently of the module.
std::string byteLine(const std::string& bytes, long long offset, int columns) {
  // The offset is right-aligned in 10 columns between three spaces on each side: offset 0 gives 12
  // spaces, "0" and 3 spaces.
  char field[32];
  std::snprintf(field, sizeof field, "   %10lld   ", offset);
  std::string line = field;
  std::string printable;
  // Read as unsigned char, so a byte of 200 prints as "C8" and not sign-extended.
  for (unsigned char byte : bytes) {
    std::snprintf(field, sizeof field, " %02X", byte);
    line += field;
    printable += byte >= 32 && byte <= 126 ? static_cast<char>(byte) : ' ';
  }
  // A short last row is padded 3 spaces per missing byte so its printable column lines up: 3 bytes
  // in 16 columns leave 39 spaces.
  return line + spaces(3 * (columns - static_cast<int>(bytes.size()))) + "   " + printable +
         kLineEnd;
}

std::string byteDump(const std::string& bytes, long long firstOffset, int columns = 16) {
  std::string dump;
  // Rows of `columns` bytes with offsets stepping by the same count; 1000 bytes in 16 columns give
  // 62 full rows and a last row of 8.
  for (size_t at = 0; at < bytes.size(); at += columns)
    dump += byteLine(bytes.substr(at, columns), firstOffset + static_cast<long long>(at), columns);
  return dump;
}

// The dialog's eight controls as the user sees and edits them.
struct DialogValues {
  std::string file;
  // Range and Mode are item indices into the dialog's choice lists; the three toggles are off at 0
  // and hold 1, 2 and 4 at load, compared as those values.
  int range;
  int mode;
  int position;
  int buffer;
  int printable;
  std::string comment;
};

// EXPECT_EQ on DialogValues needs this operator.
bool operator==(const DialogValues& a, const DialogValues& b) {
  return a.file == b.file && a.range == b.range && a.mode == b.mode && a.position == b.position &&
         a.buffer == b.buffer && a.printable == b.printable && a.comment == b.comment;
}

// Lets gtest print both values when a DialogValues comparison fails.
std::ostream& operator<<(std::ostream& out, const DialogValues& v) {
  return out << "{" << v.file << ", " << v.range << ", " << v.mode << ", " << v.position << ", "
             << v.buffer << ", " << v.printable << ", " << v.comment << "}";
}

// "out.txt" is relative, so it names a file in the test's folder, which SetUp makes the working
// directory.
const DialogValues kValuesAtLoad{"out.txt", 0, 0, 1, 2, 4, "Hexlume Output"};

// Throws instead of handing back null, so a renamed or missing control fails with its label in the
// message.
sim::Control& dialogControl(sim::Panel& dialog, const char* label) {
  sim::Control* control = sim::findControlByLabel(dialog, label);
  if (!control) throw std::runtime_error(std::string("no dialog control ") + label);
  return *control;
}

DialogValues readDialog(sim::Panel& dialog) {
  // The braced values follow the declaration order of DialogValues, so each one lands in its own
  // field.
  return {dialogControl(dialog, "File").text,    dialogControl(dialog, "Range").value,
          dialogControl(dialog, "Mode").value,   dialogControl(dialog, "Position").value,
          dialogControl(dialog, "Buffer").value, dialogControl(dialog, "Printable").value,
          dialogControl(dialog, "Comment").text};
}

// Every field is set, so nothing from an earlier dialog leaks into a print.
void fillDialog(sim::Panel& dialog, const DialogValues& values) {
  sim::setText(dialogControl(dialog, "File"), values.file);
  sim::setValue(dialogControl(dialog, "Range"), values.range);
  sim::setValue(dialogControl(dialog, "Mode"), values.mode);
  sim::setValue(dialogControl(dialog, "Position"), values.position);
  sim::setValue(dialogControl(dialog, "Buffer"), values.buffer);
  sim::setValue(dialogControl(dialog, "Printable"), values.printable);
  sim::setText(dialogControl(dialog, "Comment"), values.comment);
}

// What a dialog driver returns: kConfirm keeps the edits and prints, kCancel drops them, as the
// tests below show.
constexpr int kConfirm = 1;
constexpr int kCancel = 0;

class PrintTest : public ::testing::Test {
 protected:
  // Each test gets a folder named after itself and works inside it, so relative output names land
  // there; the viewed file starts as 1000 counting bytes.
  void SetUp() override {
    folder = testFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    previousFolder = fs::current_path();
    fs::current_path(folder);
    viewedPath = folder / "data.bin";
    outputPath = folder / "out.txt";
    viewFile(bytesCounting(1000));
  }

  // Every test also checks that the viewed file kept the bytes last written to it. The working
  // directory is restored before the folder is removed, so later tests do not run inside a deleted
  // directory.
  void TearDown() override {
    EXPECT_EQ(readBytes(viewedPath), viewedBytes) << "the viewed file changed";
    EXPECT_TRUE(host.faults.empty()) << host.faults.front();
    fs::current_path(previousFolder);
    fs::remove_all(folder);
  }

  // Keeps viewedBytes equal to what is on disk for TearDown and the expected dumps; it has to run
  // before withFileViewed, while no panel has the file open.
  void viewFile(const std::string& bytes) {
    viewedBytes = bytes;
    writeBytes(viewedPath, bytes);
  }

  // One activation with the viewed file open; `whileOpen` acts in the viewer.
  void withFileViewed(const std::function<void(sim::Panel&)>& whileOpen) {
    // The answer is queued first, so it is waiting when the panel hook fired below asks for a
    // file.
    sim::queueFileAnswer(host, 1, viewedPath.string());
    sim::queueDriver(host, [&](sim::Panel& viewer) {
      sim::firePanelHook(viewer);
      whileOpen(viewer);
      return 0;
    });
    // An ASSERT here only leaves this helper; the calling test body goes on.
    ASSERT_EQ(sim::activate(host, module, "LayoutGeneric", "Hexlume"), 0);
  }

  // Presses 'p' in the viewer; `inDialog` acts in the dialog and closes it.
  void print(sim::Panel& viewer, const std::function<int(sim::Panel&)>& inDialog) {
    // The driver has to be queued before the key press, because the dialog runs inside the 'p'
    // key's event and takes the next queued driver.
    sim::queueDriver(host, inDialog);
    sim::pressKey(viewer, 'p');
  }

  void printWith(sim::Panel& viewer, const DialogValues& values) {
    // Taking `values` by reference is fine: the lambda runs within pressKey, before printWith
    // returns.
    print(viewer, [&](sim::Panel& dialog) {
      fillDialog(dialog, values);
      return kConfirm;
    });
  }

  DialogValues writeTo(const fs::path& path, int range = 1, int mode = 0) {
    // Only file, range and mode can differ from the load values; range 1 is Entire File and mode 0
    // is Write.
    return {path.string(), range, mode, 1, 2, 4, "Hexlume Output"};
  }

  // Keeps only the error boxes, so a test can count failures while ignoring other messages.
  std::vector<sim::Message> errors() const {
    std::vector<sim::Message> found;
    for (const sim::Message& message : host.messages)
      if (message.error) found.push_back(message);
    return found;
  }

  sim::Host host;
  // Loaded again for each test, so settings confirmed in one test do not carry over into the next.
  sim::Module module = sim::loadModule(HEXLUME_MODULE_PATH);
  fs::path folder, previousFolder, viewedPath, outputPath;
  std::string viewedBytes;
};

TEST_F(PrintTest, DialogStartsWithTheSettingsAtLoad) {
  DialogValues shown{};
  withFileViewed([&](sim::Panel& viewer) {
    print(viewer, [&](sim::Panel& dialog) {
      shown = readDialog(dialog);
      return kCancel;
    });
  });
  EXPECT_EQ(shown, kValuesAtLoad);
  // Cancelling at load writes nothing, not even the default output name.
  EXPECT_FALSE(fs::exists("out.txt"));
}

// The eight as they always were, the Range's two items first; the listings
// after them, and the Only row below.
TEST_F(PrintTest, DialogHoldsItsEightControlsInOrderLinedUpOnTheHostsRows) {
  const struct {
    const char* label;
    const char* kindName;
    int kindCode;
    std::vector<int> descriptorWords;
    std::vector<std::string> items;
  } expected[] = {
      {"File", "FileControl", 1, {40}, {}},
      {"Range",
       "ChoiceControl",
       9,
       {0},
       {"Current Page", "Entire File", "Chunk", "Chunk Tree", "Search Hits"}},
      {"Mode", "ChoiceControl", 9, {0}, {"Write", "Append"}},
      {"Columns", "TextControl", 12, {}, {" "}},
      {"Position", "BoolButtonControl", 8, {}, {}},
      {"Buffer", "BoolButtonControl", 8, {}, {}},
      {"Printable", "BoolButtonControl", 8, {}, {}},
      {"Comment", "EditControl", 1, {40}, {}},
      {"Only", "EditControl", 1, {40}, {}},
  };
  withFileViewed([&](sim::Panel& viewer) {
    print(viewer, [&](sim::Panel& dialog) {
      EXPECT_EQ(dialog.title, "Print to File");
      EXPECT_EQ(dialog.openFlags, 3);
      // Counts are compared separately and the loop stops at the shorter list, so a count mismatch
      // still reports each differing control without reading past either array.
      EXPECT_EQ(dialog.controls.size(), std::size(expected));
      for (size_t i = 0; i < dialog.controls.size() && i < std::size(expected); ++i) {
        const sim::Control& control = *dialog.controls[i];
        EXPECT_EQ(control.label, expected[i].label);
        EXPECT_EQ(control.kindName, expected[i].kindName) << expected[i].label;
        EXPECT_EQ(control.kindCode, expected[i].kindCode) << expected[i].label;
        EXPECT_EQ(control.descriptorWords, expected[i].descriptorWords) << expected[i].label;
        EXPECT_EQ(control.items, expected[i].items) << expected[i].label;
      }
      sim::Control& range = dialogControl(dialog, "Range");
      sim::Control& mode = dialogControl(dialog, "Mode");
      sim::Control& position = dialogControl(dialog, "Position");
      sim::Control& buffer = dialogControl(dialog, "Buffer");
      sim::Control& printable = dialogControl(dialog, "Printable");
      sim::Control& comment = dialogControl(dialog, "Comment");
      sim::Control& only = dialogControl(dialog, "Only");
      // Whatever their label widths, the editable parts of these six start at x 100.
      for (const char* label : {"File", "Range", "Mode", "Columns", "Comment", "Only"})
        EXPECT_EQ(sim::hotX(dialogControl(dialog, label)), 100) << label;
      // The row step is measured between Range and Mode; each lower row is a multiple of it. With
      // Range at 10 and Mode at 30 the step is 20, the toggles sit at 50, Comment at 70, Only at
      // 90 and the dialog is 110 high.
      const int step = mode.y - range.y;
      EXPECT_GT(step, 0);
      // The three toggles stand side by side, the first at Mode's editable x.
      EXPECT_EQ(position.x, sim::hotX(mode));
      EXPECT_EQ(buffer.x, position.x + position.width);
      EXPECT_EQ(printable.x, buffer.x + buffer.width);
      for (const sim::Control* toggle : {&position, &buffer, &printable})
        EXPECT_EQ(toggle->y, mode.y + step) << toggle->label;
      EXPECT_EQ(comment.y, mode.y + 2 * step);
      EXPECT_EQ(only.y, mode.y + 3 * step);
      EXPECT_EQ(dialog.height, mode.y + 4 * step);
      return kCancel;
    });
  });
  // The viewer and the dialog; the cancelled dialog was destroyed exactly once.
  ASSERT_EQ(host.panels.size(), 2u);
  EXPECT_EQ(host.panels[1]->destroyCount, 1);
}

TEST_F(PrintTest, ConfirmedSettingsStartTheDialogOfTheNextActivation) {
  const DialogValues chosen{outputPath.string(), 1, 1, 0, 0, 4, "second thoughts"};
  // Both activations share one host and one module, so only the confirmed settings link them.
  withFileViewed([&](sim::Panel& viewer) { printWith(viewer, chosen); });
  DialogValues shown{};
  withFileViewed([&](sim::Panel& viewer) {
    print(viewer, [&](sim::Panel& dialog) {
      shown = readDialog(dialog);
      return kCancel;
    });
  });
  EXPECT_EQ(shown, chosen);
}

TEST_F(PrintTest, CancelledEditsAreForgottenAndNothingIsPrinted) {
  DialogValues shown{};
  withFileViewed([&](sim::Panel& viewer) {
    print(viewer, [&](sim::Panel& dialog) {
      // Every field is edited away from its load value, so any edit that survived would show in
      // the second dialog.
      fillDialog(dialog, {outputPath.string(), 1, 1, 0, 0, 0, "never"});
      return kCancel;
    });
    print(viewer, [&](sim::Panel& dialog) {
      shown = readDialog(dialog);
      return kCancel;
    });
  });
  EXPECT_EQ(shown, kValuesAtLoad);
  EXPECT_FALSE(fs::exists(outputPath));
  EXPECT_FALSE(fs::exists("out.txt"));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(PrintTest, AllTogglesOffGiveAnEmptyLinePerRowAndStayOff) {
  viewFile(bytesCounting(40));
  DialogValues shown{};
  withFileViewed([&](sim::Panel& viewer) {
    // 40 bytes in rows of 16 make 3 rows, which give three empty lines after the comment.
    printWith(viewer, {outputPath.string(), 1, 0, 0, 0, 0, "bare"});
    print(viewer, [&](sim::Panel& dialog) {
      shown = readDialog(dialog);
      return kCancel;
    });
  });
  EXPECT_EQ(readBytes(outputPath), "bare" + kLineEnd + kLineEnd + kLineEnd + kLineEnd);
  // The toggles read back as all 0, the values last confirmed.
  EXPECT_EQ(shown.position + shown.buffer + shown.printable, 0);
}

TEST_F(PrintTest, ThreeBytesPrintAsTheCommentAndOneLine) {
  viewFile("abc");
  withFileViewed([&](sim::Panel& viewer) { printWith(viewer, writeTo(outputPath)); });
  // Traced through byteLine: offset 0 gives 12 spaces, "0" and 3 spaces; three bytes leave 39
  // spaces of padding before "   abc".
  EXPECT_EQ(readBytes(outputPath), "Hexlume Output" + kLineEnd + spaces(12) + "0" + "   " +
                                       " 61 62 63" + spaces(39) + "   abc" + kLineEnd);
  EXPECT_TRUE(host.messages.empty());
}

// A print reads whole pages a chunk of 64 KiB at a time or less; the last
// read may hold one byte, which still makes a line of its own.
TEST_F(PrintTest, ALastByteOnItsOwnStillPrintsItsLine) {
  const struct {
    int size;
    int columns;
  } cases[] = {
      {1, 16},
      {65536 + 1, 16},  // 128 pages of 512 bytes make a chunk
      {65472 + 1, 3},   // 682 pages of 96 bytes make a chunk
  };
  for (const auto& c : cases) {
    // The last row holds one byte in each case: 65537 bytes is 4096 rows of 16 plus one, and 65473
    // is 21824 rows of 3 plus one.
    viewFile(bytesCounting(c.size));
    withFileViewed([&](sim::Panel& viewer) {
      // The viewer's mini slider sets how many bytes a row holds, and byteDump is given the same
      // count.
      sim::changeValue(*sim::findControl(viewer, "MiniSliderControl"), c.columns);
      printWith(viewer, writeTo(outputPath));
    });
    EXPECT_EQ(readBytes(outputPath),
              "Hexlume Output" + kLineEnd + byteDump(viewedBytes, 0, c.columns))
        << c.size << " bytes in rows of " << c.columns;
  }
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(PrintTest, EntireFileReplacesWhatTheOutputFileHeld) {
  // Write mode truncates, so none of this text may remain.
  writeBytes(outputPath, "old text that must go\n");
  withFileViewed([&](sim::Panel& viewer) { printWith(viewer, writeTo(outputPath)); });
  EXPECT_EQ(readBytes(outputPath), "Hexlume Output" + kLineEnd + byteDump(viewedBytes, 0));
}

TEST_F(PrintTest, EmptyFilePrintsOnlyTheComment) {
  viewFile("");
  // An empty file gives just the comment line both for the page on screen and for the whole file.
  for (int range : {0, 1}) {
    withFileViewed([&](sim::Panel& viewer) { printWith(viewer, writeTo(outputPath, range)); });
    EXPECT_EQ(readBytes(outputPath), "Hexlume Output" + kLineEnd) << "range " << range;
  }
}

TEST_F(PrintTest, CurrentPageNearTheEndStopsAtTheLastByte) {
  withFileViewed([&](sim::Panel& viewer) {
    // Jumping to 900 in a 1000-byte file leaves 100 bytes: six full rows and one of 4, with no
    // padding rows after the last byte.
    sim::changeText(*sim::findControlByLabel(viewer, "Jump"), "900");
    printWith(viewer, writeTo(outputPath, 0));
  });
  EXPECT_EQ(readBytes(outputPath),
            "Hexlume Output" + kLineEnd + byteDump(viewedBytes.substr(900), 900));
}

TEST_F(PrintTest, TwoPrintsInAppendModeFollowEachOther) {
  // Each appended print adds its comment line and its full dump after whatever the file already
  // held.
  writeBytes(outputPath, "kept" + kLineEnd);
  viewFile(bytesCounting(20));
  withFileViewed([&](sim::Panel& viewer) {
    DialogValues values = writeTo(outputPath, 1, 1);
    values.comment = "first";
    printWith(viewer, values);
    values.comment = "second";
    printWith(viewer, values);
  });
  const std::string dump = byteDump(viewedBytes, 0);
  EXPECT_EQ(readBytes(outputPath),
            "kept" + kLineEnd + "first" + kLineEnd + dump + "second" + kLineEnd + dump);
}

TEST_F(PrintTest, ViewStaysOnItsPageAfterAPrint) {
  sim::CanvasPage before, after, moved;
  withFileViewed([&](sim::Panel& viewer) {
    // The dump canvas is picked by its size, 474 by 390.
    sim::Control& canvas = *sim::findCanvas(viewer, 474, 390);
    sim::changeText(*sim::findControlByLabel(viewer, "Jump"), "100");
    before = sim::readCanvasPage(viewer, canvas);
    printWith(viewer, writeTo(outputPath));
    // Redrawn after the print, so `after` shows what the canvas draws now and not what it kept
    // from before.
    sim::drawCanvas(canvas);
    after = sim::readCanvasPage(viewer, canvas);
    // One step right from offset 100 gives 101, so the view kept its place and still moves from
    // it.
    sim::pressKey(viewer, kKeyRight);
    moved = sim::readCanvasPage(viewer, canvas);
  });
  ASSERT_FALSE(before.offsets.text.empty());
  EXPECT_EQ(before.offsets.text[0], "       100");
  EXPECT_EQ(after.offsets.text, before.offsets.text);
  EXPECT_EQ(after.values.text, before.values.text);
  EXPECT_EQ(after.printable.text, before.printable.text);
  ASSERT_FALSE(moved.offsets.text.empty());
  EXPECT_EQ(moved.offsets.text[0], "       101");
}

TEST_F(PrintTest, OutputNamingTheViewedFileIsRefusedWhateverTheSpelling) {
  fs::create_directories("sub");
  const fs::path hardLink = folder / "hard.bin";
  // Spellings that differ as text but lead to the same file: relative, absolute, through "..", a
  // hard link and a symbolic link.
  fs::create_hard_link(viewedPath, hardLink);
  std::vector<std::string> spellings = {"data.bin", viewedPath.string(), "sub/../data.bin",
                                        hardLink.string()};
#if !defined(_WIN32)
  fs::create_symlink(viewedPath, folder / "link.bin");
  spellings.push_back("link.bin");
#endif
  for (const std::string& spelling : spellings) {
    for (int mode : {0, 1}) {
      host.messages.clear();
      // Both Write and Append are refused; the box repeats the spelling as typed.
      withFileViewed([&](sim::Panel& viewer) { printWith(viewer, writeTo(spelling, 1, mode)); });
      ASSERT_EQ(host.messages.size(), 1u) << spelling;
      EXPECT_TRUE(host.messages[0].error);
      EXPECT_EQ(host.messages[0].text, "Can't print into the file being viewed");
      EXPECT_EQ(host.messages[0].secondLine, spelling);
      EXPECT_EQ(readBytes(viewedPath), viewedBytes) << spelling << " mode " << mode;
    }
  }
}

TEST_F(PrintTest, OutputThatCannotBeOpenedIsReported) {
  // A missing folder and an existing folder both fail to open as an output file.
  for (const fs::path& path : {folder / "missing" / "out.txt", folder}) {
    host.messages.clear();
    withFileViewed([&](sim::Panel& viewer) { printWith(viewer, writeTo(path)); });
    ASSERT_EQ(errors().size(), 1u) << path;
    EXPECT_EQ(errors()[0].text, "Couldn't write");
    EXPECT_EQ(errors()[0].secondLine, path.string());
  }
}

TEST_F(PrintTest, FullDiskIsReportedOnceTheOutputIsFlushed) {
#if !defined(__linux__)
  GTEST_SKIP() << "only Linux has a device that is always full (/dev/full)";
#else
  if (!isCharacterDevice("/dev/full")) GTEST_SKIP() << "/dev/full is missing here";
  // Opening /dev/full succeeds and the failure only comes with the writes, so the error has to
  // come from writing or flushing, not from opening.
  withFileViewed([&](sim::Panel& viewer) { printWith(viewer, writeTo("/dev/full")); });
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0].text, "Couldn't write");
  EXPECT_EQ(errors()[0].secondLine, "/dev/full");
#endif
}

TEST_F(PrintTest, AppendStartsOnALineOfItsOwnWhateverTheOutputEndedWith) {
  viewFile(bytesCounting(20));
  const struct {
    std::string held;
    // A held text without a line end gets one added before the comment line; an empty file or one
    // already ending a line gets nothing added.
    std::string kept;  // what stands before the comment line afterwards
  } cases[] = {
      {"", ""},
      {"ends a line" + kLineEnd, "ends a line" + kLineEnd},
      {"no line end", "no line end" + kLineEnd},
  };
  for (const auto& c : cases) {
    writeBytes(outputPath, c.held);
    withFileViewed([&](sim::Panel& viewer) { printWith(viewer, writeTo(outputPath, 1, 1)); });
    EXPECT_EQ(readBytes(outputPath),
              c.kept + "Hexlume Output" + kLineEnd + byteDump(viewedBytes, 0))
        << "output held \"" << c.held << "\"";
  }
  EXPECT_TRUE(host.messages.empty());
}

// The dialog runs inside the 'p' key's event: the viewer's own events wait
// for it, so none of them can close the file the print is about to read.
TEST_F(PrintTest, ViewerEventsWhileTheDialogIsOpenLeaveTheFileToThePrint) {
  const std::string missing = (folder / "missing.bin").string();
  // Three ways the viewer could switch to another file during the dialog: typing a name into its
  // edit control, the 'n' key, and the panel hook. Each points at a missing file.
  const std::function<void(sim::Panel&)> closers[] = {
      [&](sim::Panel& viewer) {
        sim::changeText(*sim::findControl(viewer, "EditControl"), missing);
      },
      [&](sim::Panel& viewer) {
        sim::queueFileAnswer(host, 1, missing);
        sim::pressKey(viewer, 'n');
      },
      [&](sim::Panel& viewer) {
        sim::queueFileAnswer(host, 1, missing);
        sim::firePanelHook(viewer);
      },
  };
  for (const auto& closeViewedFile : closers) {
    host.messages.clear();
    withFileViewed([&](sim::Panel& viewer) {
      print(viewer, [&](sim::Panel& dialog) {
        fillDialog(dialog, writeTo(outputPath));
        closeViewedFile(viewer);
        // Drops answers the closers queued and nothing used, so none reach a later activation.
        host.fileAnswers.clear();
        return kConfirm;
      });
    });
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(readBytes(outputPath), "Hexlume Output" + kLineEnd + byteDump(viewedBytes, 0));
  }
}

// Another process on the machine swaps a link at the output path between
// the viewed file and a decoy as fast as it can, while the user prints.
TEST_F(PrintTest, OutputSwappedToTheViewedFileDuringPrintsNeverTouchesIt) {
  const fs::path decoy = folder / "decoy.txt";
  writeBytes(decoy, "");
  try {
    // Only probes whether symbolic links can be made here; the probe link is left for TearDown to
    // remove.
    fs::create_symlink(viewedPath, folder / "probe");
  } catch (const fs::filesystem_error& error) {
    GTEST_SKIP() << "symbolic links cannot be made here: " << error.what();
  }
  host.logPixels = false;
  std::atomic<bool> stop{false};
  // Each turn builds a link under a spare name and renames it over the output path, so rename
  // replaces the old entry in one step and the path always leads to one file or the other,
  // alternating by turn. Errors are ignored so the thread never throws.
  std::thread swapper([&] {
    const fs::path staged = folder / "staged";
    for (int turn = 0; !stop; ++turn) {
      std::error_code ignored;
      fs::remove(staged, ignored);
      fs::create_symlink(turn % 2 ? decoy : viewedPath, staged, ignored);
      fs::rename(staged, outputPath, ignored);
    }
  });
  constexpr int kPrints = 500;
  int printed = 0, refused = 0;
  withFileViewed([&](sim::Panel& viewer) {
    // Stops at the first print that changed the viewed file, so `printed` counts the clean prints
    // and printed + 1 names the one that did the damage. The prints alternate Write and Append.
    for (; printed < kPrints && readBytes(viewedPath) == viewedBytes; ++printed) {
      host.messages.clear();
      printWith(viewer, writeTo(outputPath, 1, printed % 2));
      for (const sim::Message& message : host.messages)
        EXPECT_EQ(message.text, "Can't print into the file being viewed");
      refused += static_cast<int>(host.messages.size());
    }
  });
  stop = true;
  swapper.join();
  EXPECT_EQ(printed, kPrints) << "the viewed file changed in print " << printed + 1;
  // Both outcomes have to happen, or the race never tested one of its sides.
  EXPECT_GT(refused, 0) << "the link never led to the viewed file while a print opened it";
  EXPECT_LT(refused, printed) << "the link never led to the decoy while a print opened it";
}

#if !defined(_WIN32)
// The read end of a FIFO, opened without waiting for a writer, that collects
// everything written into it on a thread of its own.
class FifoReader {
 public:
  // Members start in declaration order, so the descriptor is open and done_ and bytes_ exist
  // before thread_, declared last, starts collect. O_NONBLOCK lets the open return with no writer
  // yet.
  FifoReader(const fs::path& fifo, std::chrono::milliseconds before)
      : descriptor_(open(fifo.c_str(), O_RDONLY | O_NONBLOCK)),
        thread_([this, before] { collect(before); }) {}
  ~FifoReader() {
    // Joins before closing, so the thread never reads a closed descriptor.
    done_ = true;
    if (thread_.joinable()) thread_.join();
    if (descriptor_ >= 0) close(descriptor_);
  }

  // Waits until a writer has come and gone; gives what it wrote.
  std::string received() {
    // Setting done_ does not cut a transfer short: the thread ends only on a read of 0, that is
    // once no writer holds the FIFO open.
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return bytes_;
  }

 private:
  void collect(std::chrono::milliseconds before) {
    // The late first read lets the writer fill the pipe and wait, which is what makes this a slow
    // reader.
    std::this_thread::sleep_for(before);
    // The deadline bounds the wait at 20 seconds if no writer ever comes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char chunk[4096];
    while (std::chrono::steady_clock::now() < deadline) {
      // Gives data, 0 with no writer, or -1 while a writer is connected but has written nothing
      // yet.
      const ssize_t got = read(descriptor_, chunk, sizeof chunk);
      if (got > 0) {
        bytes_.append(chunk, static_cast<size_t>(got));
        continue;
      }
      // No writer, or none yet: end once the writer has been and gone.
      if (got == 0 && !bytes_.empty()) return;
      if (got == 0 && done_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  int descriptor_;
  std::atomic<bool> done_{false};
  std::string bytes_;
  std::thread thread_;
};

TEST_F(PrintTest, FifoWithASlowReaderGetsTheWholePrint) {
  viewFile(bytesCounting(20000));  // more than a pipe holds, so writes must wait for the reader
  const fs::path fifo = folder / "pipe";
  // The FIFO is made before the reader opens it; 0600 leaves it to this user alone.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  {
    // Made before the print, so a reader already exists when the print opens the FIFO for writing;
    // a write open of a FIFO with no reader waits or fails.
    FifoReader reader(fifo, std::chrono::milliseconds(200));
    withFileViewed([&](sim::Panel& viewer) { printWith(viewer, writeTo(fifo)); });
    received = reader.received();
  }
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(received, "Hexlume Output" + kLineEnd + byteDump(viewedBytes, 0));
}

// The host left SIGPIPE as the system has it, which ends the process; the
// reader goes away in the middle of a print.
TEST_F(PrintTest, ReaderThatGoesAwayGivesCouldntWriteAndTheProcessLivesOn) {
  // Large enough that the print is still writing when the reader leaves.
  viewFile(bytesCounting(100000));
  const fs::path fifo = folder / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Non-blocking, so this open returns before any writer exists.
  const int readEnd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(readEnd, 0);
  struct sigaction previous;
  struct sigaction systemDefault {};
  systemDefault.sa_handler = SIG_DFL;
  // Restores the default action, which ends the process on a write to a pipe with no reader; the
  // old action is saved to put back afterwards.
  sigaction(SIGPIPE, &systemDefault, &previous);
  // The reader leaves as soon as the print has begun to write.
  std::thread leaver([readEnd] {
    // Polls until bytes are waiting, meaning the print has begun to write, then closes the only
    // read end; the deadline keeps the thread from waiting forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int waiting = 0;
    while (waiting == 0 && std::chrono::steady_clock::now() < deadline) {
      ioctl(readEnd, FIONREAD, &waiting);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(readEnd);
  });
  withFileViewed([&](sim::Panel& viewer) { printWith(viewer, writeTo(fifo)); });
  leaver.join();
  sigset_t blocked, pending;
  // A null new set leaves the mask as it is and only reads it; with the pending set, this shows
  // whether the print left SIGPIPE blocked or queued.
  pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
  sigpending(&pending);
  // Put back before the asserts, so a failing ASSERT's early return cannot leave the default
  // action in place.
  sigaction(SIGPIPE, &previous, nullptr);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0].text, "Couldn't write");
  EXPECT_EQ(errors()[0].secondLine, fifo.string());
  EXPECT_FALSE(sigismember(&blocked, SIGPIPE)) << "the print left SIGPIPE blocked";
  EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "the print left a SIGPIPE pending";
}
#endif

}  // namespace

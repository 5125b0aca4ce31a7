// A viewed file that cannot be read, made so by putting failing stand-ins in
// the table of file calls: the same on every platform. Each case runs the
// viewer in this process against the stand-in host and reads what the user
// sees: the boxes, the canvas and the print output.
#include "state/file_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/codes.h"
#include "plugin/activation.h"
#include "sim/host.h"
#include "state/viewer_state.h"
#include "tests/acceptance/viewer_reading.h"
#include "tests/test_files.h"

namespace {

const char kCouldNotRead[] = "Couldn't read";
const char kPrintIncomplete[] = "Couldn't read; print incomplete";

// Reads fail from this offset of the file on.
int64_t failingFrom = 0;
ReadAtCall platformReadAt = nullptr;

// As a disk with a bad spot: the bytes before it come, then the read fails.
int64_t readFailingFrom(int descriptor, void* buffer, int64_t count, int64_t offset) {
  if (offset >= failingFrom) return -1;
  return platformReadAt(descriptor, buffer, std::min(count, failingFrom - offset), offset);
}

int64_t failingRead(int, void*, int64_t, int64_t) { return -1; }
bool failingStat(int, FileFacts*) { return false; }

// A failed call may still have scribbled over what it was handed.
bool failingStatLeavingGarbage(int, FileFacts* facts) {
  facts->size = 5;
  facts->modified = 0;
  facts->identity = {1, 1};
  return false;
}

// A signal arrives once, while the first read waits.
bool interrupted = false;
int64_t readInterruptedOnce(int descriptor, void* buffer, int64_t count, int64_t offset) {
  if (!interrupted) {
    interrupted = true;
    errno = EINTR;
    return -1;
  }
  return platformReadAt(descriptor, buffer, count, offset);
}

// As a pipe-backed or network file system may: fewer bytes than asked for,
// though the file goes on. Each call's end is kept, to show that the reads
// after a short one ask for the rest and for no byte past it.
struct ReadRequest {
  const unsigned char* start;
  const unsigned char* end;
};
std::vector<ReadRequest> readRequests;
int64_t readSevenAtATime(int descriptor, void* buffer, int64_t count, int64_t offset) {
  const auto* start = static_cast<const unsigned char*>(buffer);
  readRequests.push_back({start, start + count});
  return platformReadAt(descriptor, buffer, std::min<int64_t>(count, 7), offset);
}

// Another program cuts the file to cutTo once a read has reached cutAfter;
// the read that got there has its bytes already.
std::string cutPath;
int64_t cutAfter = 0;
int64_t cutTo = 0;
int64_t readThenCut(int descriptor, void* buffer, int64_t count, int64_t offset) {
  const int64_t got = platformReadAt(descriptor, buffer, count, offset);
  if (got > 0 && offset + got >= cutAfter && cutTo >= 0) {
    std::filesystem::resize_file(cutPath, static_cast<std::uintmax_t>(cutTo));
    cutTo = -1;
  }
  return got;
}

class UnreadableFile : public ::testing::Test {
 protected:
  void SetUp() override {
    setValuesAtLoad(&viewer);
    platformReadAt = reinterpret_cast<ReadAtCall>(getFileCall("readAt"));
  }

  void TearDown() override {
    for (const char* name : {"readAt", "stat", "identify"}) EXPECT_TRUE(setFileCall(name, nullptr));
  }

  void failReadsFrom(int64_t offset) {
    failingFrom = offset;
    ASSERT_TRUE(setFileCall("readAt", asFileCall(readFailingFrom)));
  }

  // A file of `size` dots with `needle` at each of `at`.
  std::string makeFile(int64_t size, std::vector<int64_t> at = {}) {
    std::string bytes(static_cast<size_t>(size), '.');
    for (int64_t offset : at) bytes.replace(static_cast<size_t>(offset), 6, "needle");
    path = testPath("viewed.bin");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // One viewing period with the file opened through the requester.
  void view(std::function<void(sim::Panel&)> act) {
    sim::queueDriver(host, [this, act](sim::Panel& panel) {
      sim::queueFileAnswer(host, 1, path);
      sim::firePanelHook(panel);
      act(panel);
      return 0;
    });
    EXPECT_EQ(activateViewer(4, sim::hostGlobal(), nullptr, nullptr), 0);
    EXPECT_TRUE(host.faults.empty()) << host.faults.front();
  }

  sim::Control& control(LWControl* handle) { return *host.controlsByHandle.at(handle); }

  sim::CanvasPage page(sim::Panel& panel) {
    return sim::readCanvasPage(panel, control(viewer.dumpCanvas));
  }

  void search(const std::string& text) {
    sim::setValue(control(viewer.searchModePopup), 0);
    sim::setText(control(viewer.searchField), text);
    sim::fireEvent(control(viewer.searchButton));
  }

  // 'p', the dialog confirmed for the entire file into `output`, Write.
  void printEntireFile(sim::Panel& panel, const std::string& output) {
    sim::queueDriver(host, [output](sim::Panel& dialog) {
      sim::setText(*sim::findControlByLabel(dialog, "File"), output);
      sim::setValue(*sim::findControlByLabel(dialog, "Range"), 1);
      sim::setValue(*sim::findControlByLabel(dialog, "Mode"), 0);
      return 1;
    });
    sim::pressKey(panel, 'p');
  }

  // Each box as its text and second line; error boxes start with "!".
  std::vector<std::string> boxes() {
    std::vector<std::string> seen;
    for (const sim::Message& message : host.messages)
      seen.push_back((message.error ? "!" : "") + message.text + "|" + message.secondLine);
    return seen;
  }

  std::string failure(const char* text) { return std::string("!") + text + "|" + path; }

  sim::Host host;
  std::string path;
};

TEST_F(UnreadableFile, PageShowsTheRowsBeforeTheFailureAndTheBoxOncePerPage) {
  makeFile(2000);
  failReadsFrom(600);
  view([this](sim::Panel& panel) {
    EXPECT_EQ(shownRows(panel), 32);
    EXPECT_TRUE(boxes().empty());
    sim::pressKey(panel, kKeyPageDown);
    EXPECT_EQ(shownOffset(panel), 512);
    EXPECT_EQ(shownRows(panel), 6) << "88 bytes before the failure";
    EXPECT_EQ(boxes(), std::vector<std::string>{failure(kCouldNotRead)});
    sim::drawCanvas(control(viewer.dumpCanvas));  // as a host does once the box is closed
    EXPECT_EQ(boxes().size(), 1u) << "a redraw of the same page brought the box back";
    sim::pressKey(panel, kKeyPageDown);
    EXPECT_EQ(shownRows(panel), 0);
    EXPECT_EQ(boxes().size(), 2u) << "another page that cannot be read says so too";
    sim::pressKey(panel, kKeyHome);
    EXPECT_EQ(shownRows(panel), 32);
    EXPECT_EQ(boxes().size(), 2u);
    sim::pressKey(panel, kKeyPageDown);
    EXPECT_EQ(shownRows(panel), 6);
    EXPECT_EQ(boxes().size(), 3u) << "failing again after a readable page says so again";
  });
}

TEST_F(UnreadableFile, SearchFindsWhatLiesBeforeTheFailureAndDoesNotCallTheRestNotFound) {
  makeFile(300000, {50000, 200000});
  failReadsFrom(100000);
  view([this](sim::Panel& panel) {
    search("needle");
    EXPECT_EQ(shownOffset(panel), 50000);
    EXPECT_TRUE(boxes().empty());
    search("needle");
    EXPECT_EQ(shownOffset(panel), 50000);
    EXPECT_EQ(boxes(), std::vector<std::string>{failure(kCouldNotRead)});
  });
}

TEST_F(UnreadableFile, PrintKeepsTheRowsBeforeTheFailureAndSaysItIsIncomplete) {
  makeFile(100000);
  failReadsFrom(70000);
  const std::string output = testPath("out.txt");
  view([&](sim::Panel& panel) {
    printEntireFile(panel, output);
    EXPECT_EQ(boxes(), std::vector<std::string>{failure(kPrintIncomplete)});
  });
  const std::vector<std::string> lines = linesOf(output);
  ASSERT_EQ(lines.size(), 1u + 70000u / 16u);
  EXPECT_EQ(lines.back().substr(0, 13), "        69984");
}

TEST_F(UnreadableFile, ReadThatAlwaysFailsFailsThePageTheSearchAndThePrint) {
  makeFile(2000, {1000});
  ASSERT_TRUE(setFileCall("readAt", asFileCall(failingRead)));
  const std::string output = testPath("out.txt");
  view([&](sim::Panel& panel) {
    EXPECT_EQ(shownRows(panel), 0);
    search("needle");
    printEntireFile(panel, output);
  });
  EXPECT_EQ(boxes(), (std::vector<std::string>{failure(kCouldNotRead), failure(kCouldNotRead),
                                               failure(kPrintIncomplete)}));
  EXPECT_EQ(linesOf(output).size(), 1u);
}

TEST_F(UnreadableFile, FileWhoseFactsCannotBeReadIsNotOpened) {
  makeFile(2000);
  ASSERT_TRUE(setFileCall("stat", asFileCall(failingStat)));
  view([](sim::Panel& panel) {
    sim::pressKey(panel, kKeyPageDown);
    EXPECT_FALSE(viewingFile());
  });
  EXPECT_EQ(boxes(), std::vector<std::string>{failure("Couldn't open")});
}

TEST_F(UnreadableFile, ReadBrokenOffByASignalIsTriedAgain) {
  makeFile(2000);
  interrupted = false;
  ASSERT_TRUE(setFileCall("readAt", asFileCall(readInterruptedOnce)));
  view([](sim::Panel& panel) { EXPECT_EQ(shownRows(panel), 32); });
  EXPECT_TRUE(interrupted);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(UnreadableFile, ShortReadIsFollowedByReadsOfTheMissingBytesOnly) {
  std::string bytes(700, '.');
  for (size_t i = 0; i < bytes.size(); i += 10) bytes[i] = static_cast<char>('A' + i / 10 % 26);
  path = testPath("viewed.bin");
  std::ofstream(path, std::ios::binary) << bytes;
  readRequests.clear();
  ASSERT_TRUE(setFileCall("readAt", asFileCall(readSevenAtATime)));
  view([&](sim::Panel& panel) {
    readRequests.clear();
    sim::pressKey(panel, kKeyPageDown);  // the last 188 bytes, from offset 512
    EXPECT_EQ(shownOffset(panel), 512);
    EXPECT_EQ(page(panel).printable.text.at(0), bytes.substr(512, 16));
    EXPECT_EQ(page(panel).printable.text.at(11), bytes.substr(688, 12) + "    ");
  });
  // The page's reads, the first of them and those into the same buffer's
  // end; the row below the page reads its own eight bytes apart from them.
  ASSERT_FALSE(readRequests.empty());
  std::vector<ReadRequest> pageReads;
  for (const ReadRequest& request : readRequests)
    if (request.end == readRequests.front().end) pageReads.push_back(request);
  ASSERT_EQ(pageReads.size(), 188u / 7u + 1u);
  for (size_t i = 1; i < pageReads.size(); ++i) {
    EXPECT_EQ(pageReads[i].start, pageReads[i - 1].start + 7) << "read " << i;
    EXPECT_EQ(pageReads[i].end, pageReads[0].end) << "read " << i;
  }
  EXPECT_EQ(readRequests[0].end - readRequests[0].start, 188);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(UnreadableFile, FailedMeasureKeepsTheSizeAndPositionShown) {
  makeFile(2000);
  view([this](sim::Panel& panel) {
    sim::pressKey(panel, kKeyPageDown);
    sim::pressKey(panel, kKeyPageDown);
    ASSERT_TRUE(setFileCall("stat", asFileCall(failingStatLeavingGarbage)));
    sim::drawCanvas(control(viewer.dumpCanvas));
    sim::pressKey(panel, kKeyDown);
    EXPECT_EQ(shownOffset(panel), 1040);
    EXPECT_EQ(control(viewer.sizeInfo).text, "2000");
  });
  EXPECT_TRUE(boxes().empty());
}

TEST_F(UnreadableFile, PrintOfAFileCutShortWhileItPrintsSaysItIsIncomplete) {
  cutPath = makeFile(200000);
  cutAfter = 65536 + 1;
  const std::string output = testPath("out.txt");
  view([&](sim::Panel& panel) {
    cutTo = 70000;
    ASSERT_TRUE(setFileCall("readAt", asFileCall(readThenCut)));
    printEntireFile(panel, output);
  });
  EXPECT_EQ(boxes(), std::vector<std::string>{failure(kPrintIncomplete)});
  const std::vector<std::string> lines = linesOf(output);
  ASSERT_EQ(lines.size(), 1u + 2u * 65536u / 16u) << "the two chunks read before the cut";
  EXPECT_EQ(lines.back().substr(0, 13), "       131056");
}

// find --all's loop: search again until a box says there is no more.
TEST_F(UnreadableFile, SearchesOfAFileCutShortWhileScannedStopAtTheNewEnd) {
  cutPath = makeFile(10000, {100, 5000, 9000});
  cutAfter = 5006;
  std::vector<int64_t> hits;
  view([&](sim::Panel& panel) {
    cutTo = 3000;
    ASSERT_TRUE(setFileCall("readAt", asFileCall(readThenCut)));
    for (int step = 0; step < 5 && host.messages.empty(); ++step) {
      search("needle");
      if (host.messages.empty()) hits.push_back(shownOffset(panel));
    }
  });
  EXPECT_EQ(hits, std::vector<int64_t>{100});
  EXPECT_EQ(boxes(), std::vector<std::string>{"Search string not found.|"});
}

TEST(FileCalls, AnUnknownNameIsRefusedAndANullPutsThePlatformsCallBack) {
  const FileCall platform = getFileCall("readAt");
  EXPECT_FALSE(setFileCall("unlink", asFileCall(failingRead)));
  EXPECT_EQ(getFileCall("unlink"), nullptr);
  ASSERT_TRUE(setFileCall("readAt", asFileCall(readFailingFrom)));
  EXPECT_EQ(getFileCall("readAt"), asFileCall(readFailingFrom));
  ASSERT_TRUE(setFileCall("readAt", nullptr));
  EXPECT_EQ(getFileCall("readAt"), platform);
}

}  // namespace

// A viewed file that cannot be read, made so by putting failing stand-ins in
// the table of file calls: the same on every platform. Each case runs the
// viewer in this process against the stand-in host and reads what the user
// sees: the boxes, the canvas and the print output.
#include "state/file_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/codes.h"
#include "plugin/activation.h"
#include "sim/host.h"
#include "state/viewer_state.h"
#include "tests/test_files.h"

namespace {

const char kCouldNotRead[] = "Couldn't read";
const char kPrintIncomplete[] = "Couldn't read; print incomplete";

// Reads fail from this offset of the file on; where the next read starts is
// followed through the seek stand-in.
int64_t failingFrom = 0;
int64_t nextReadAt = 0;
ReadCall platformRead = nullptr;
SeekCall platformSeek = nullptr;

int64_t followedSeek(int descriptor, int64_t offset) {
  const int64_t result = platformSeek(descriptor, offset);
  if (result >= 0) nextReadAt = result;
  return result;
}

// As a disk with a bad spot: the bytes before it come, then the read fails.
int64_t readFailingFrom(int descriptor, void* buffer, int64_t count) {
  if (nextReadAt >= failingFrom) return -1;
  const int64_t got = platformRead(descriptor, buffer, std::min(count, failingFrom - nextReadAt));
  if (got > 0) nextReadAt += got;
  return got;
}

int64_t failingSeek(int, int64_t) { return -1; }
bool failingStat(int, FileFacts*) { return false; }

class UnreadableFile : public ::testing::Test {
 protected:
  void SetUp() override {
    setValuesAtLoad(&viewer);
    platformRead = reinterpret_cast<ReadCall>(getFileCall("read"));
    platformSeek = reinterpret_cast<SeekCall>(getFileCall("seek"));
  }

  void TearDown() override {
    for (const char* name : {"read", "seek", "stat"}) EXPECT_TRUE(setFileCall(name, nullptr));
  }

  void failReadsFrom(int64_t offset) {
    failingFrom = offset;
    ASSERT_TRUE(setFileCall("seek", asFileCall(followedSeek)));
    ASSERT_TRUE(setFileCall("read", asFileCall(readFailingFrom)));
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

  int shownRows(sim::Panel& panel) {
    int rows = 0;
    for (const std::string& row : page(panel).offsets.text)
      rows += row.find_first_not_of(' ') != row.npos;
    return rows;
  }

  int64_t shownOffset(sim::Panel& panel) { return std::stoll(page(panel).offsets.text.at(0)); }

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

std::vector<std::string> linesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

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

TEST_F(UnreadableFile, FailedSeekFailsThePageTheSearchAndThePrint) {
  makeFile(2000, {1000});
  ASSERT_TRUE(setFileCall("seek", asFileCall(failingSeek)));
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
  view([this](sim::Panel& panel) {
    sim::pressKey(panel, kKeyPageDown);
    EXPECT_EQ(viewer.file, nullptr);
  });
  EXPECT_EQ(boxes(), std::vector<std::string>{failure("Couldn't open")});
}

TEST(FileCalls, AnUnknownNameIsRefusedAndANullPutsThePlatformsCallBack) {
  const FileCall platform = getFileCall("read");
  EXPECT_FALSE(setFileCall("unlink", asFileCall(failingSeek)));
  EXPECT_EQ(getFileCall("unlink"), nullptr);
  ASSERT_TRUE(setFileCall("read", asFileCall(readFailingFrom)));
  EXPECT_EQ(getFileCall("read"), asFileCall(readFailingFrom));
  ASSERT_TRUE(setFileCall("read", nullptr));
  EXPECT_EQ(getFileCall("read"), platform);
}

}  // namespace

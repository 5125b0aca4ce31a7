// A file that changes while its chunk tree or its hits are listed: the
// listing ends with a box that says so, and nothing of the changed file is
// listed as if it belonged to the one measured. The viewer runs in this
// process against the stand-in host; a stand-in read call changes the file
// in the middle of the listing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "plugin/activation.h"
#include "sim/host.h"
#include "state/file_calls.h"
#include "state/viewer_state.h"
#include "tests/chunk_bytes.h"
#include "tests/test_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRangeChunkTree = 3, kRangeSearchHits = 4;
const char kFileChanged[] = "File changed while listed; listing incomplete";

ReadAtCall platformRead = nullptr;
int readsUntilChange = 0;
std::function<void()> change;

int64_t readChangingTheFile(int descriptor, void* buffer, int64_t count, int64_t offset) {
  if (change && --readsUntilChange == 0) change();
  return platformRead(descriptor, buffer, count, offset);
}

// A FORM of many small chunks: the walk reads it in several reads, and
// writes its lines in several blocks.
std::string manyChunks() {
  std::string chunks;
  for (int i = 0; i < 20000; ++i) chunks += chunk_fixtures::iff("DATA", "abcd");
  return chunk_fixtures::iff("FORM", "TEST" + chunks);
}

class ListingChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setValuesAtLoad(&viewer);
    platformRead = readAtCall();
    viewedPath = testPath("viewed.iff");
    outputPath = testPath("listing.txt");
    std::ofstream(viewedPath, std::ios::binary) << manyChunks();
  }

  void TearDown() override {
    setFileCall("readAt", nullptr);
    change = nullptr;
    EXPECT_TRUE(host.faults.empty()) << host.faults.front();
  }

  // One viewing period and one listing; the change, when given, comes at
  // the listing's read of that number.
  std::vector<std::string> list(int range, int changeAtRead = 0) {
    sim::queueDriver(host, [&](sim::Panel& panel) {
      sim::queueFileAnswer(host, 1, viewedPath);
      sim::firePanelHook(panel);
      sim::setText(*panel.controls.at(13), "DATA");  // the search field
      sim::queueDriver(host, [&](sim::Panel& dialog) {
        sim::setText(*sim::findControlByLabel(dialog, "File"), outputPath);
        sim::setValue(*sim::findControlByLabel(dialog, "Range"), range);
        if (changeAtRead > 0) {
          readsUntilChange = changeAtRead;
          EXPECT_TRUE(setFileCall("readAt", asFileCall(readChangingTheFile)));
        }
        return 1;
      });
      sim::pressKey(panel, 'p');
      return 0;
    });
    EXPECT_EQ(activateViewer(4, sim::hostGlobal(), nullptr, nullptr), 0);
    setFileCall("readAt", nullptr);
    std::vector<std::string> lines;
    std::ifstream in(outputPath);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::vector<std::string> errorBoxes() const {
    std::vector<std::string> texts;
    for (const sim::Message& message : host.messages)
      if (message.error) texts.push_back(message.text);
    return texts;
  }

  sim::Host host;
  std::string viewedPath, outputPath;
};

struct Change {
  const char* name;
  std::function<void(const std::string& path)> make;
};

const Change kChanges[] = {
    {"cut short", [](const std::string& path) { fs::resize_file(path, 1000); }},
    {"grown",
     [](const std::string& path) {
       std::ofstream(path, std::ios::binary | std::ios::app) << chunk_fixtures::iff("DATA", "more");
     }},
    {"renamed over",
     [](const std::string& path) {
       const std::string other = path + ".new";
       std::ofstream(other, std::ios::binary)
           << chunk_fixtures::iff("RIFF", "WAVE" + chunk_fixtures::riff("data", "x"));
       fs::remove(path + ".old");
       // Wine refuses to replace an open file in one move: the old one moves away first.
       EXPECT_TRUE(saveByReplacing(other, path, path + ".old"));
     }},
};

TEST_F(ListingChangeTest, AChangeEndsTheListingWithABoxAndOnlyLinesOfTheFileMeasured) {
  for (int range : {kRangeChunkTree, kRangeSearchHits}) {
    std::ofstream(viewedPath, std::ios::binary) << manyChunks();
    host.messages.clear();
    const std::vector<std::string> whole = list(range);
    ASSERT_EQ(whole.size(), range == kRangeChunkTree ? 20001u : 20000u);
    ASSERT_TRUE(errorBoxes().empty());
    for (const Change& kind : kChanges) {
      SCOPED_TRACE(std::string(kind.name) + (range == kRangeChunkTree ? ", tree" : ", hits"));
      std::ofstream(viewedPath, std::ios::binary) << manyChunks();
      host.messages.clear();
      change = [&] { kind.make(viewedPath); };
      // Late enough that whole blocks of lines were written before.
      const std::vector<std::string> lines = list(range, 8);
      EXPECT_EQ(errorBoxes(), std::vector<std::string>{kFileChanged});
      EXPECT_LT(lines.size(), whole.size());
      ASSERT_LE(lines.size(), whole.size());
      EXPECT_TRUE(std::equal(lines.begin(), lines.end(), whole.begin()))
          << "a line not of the file measured";
    }
  }
}

}  // namespace

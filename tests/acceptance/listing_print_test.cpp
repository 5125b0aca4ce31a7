// The listings the print writes beside the dump, as a user gets them: 'p',
// the Range's Chunk Tree, Search Hits or Chunk, and the output file. The
// keys stay the measure: } visits exactly the headers the tree lists, and s
// exactly the hits the hit list holds.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/acceptance/viewer_fixture.h"
#include "tests/chunk_bytes.h"

namespace {

using namespace std::string_literals;

constexpr int kRangeChunk = 2, kRangeChunkTree = 3, kRangeSearchHits = 4;

// A LightWave object with a surface and its block, whose name holds a
// double quote: a name the chunk line's reader once took for the path's end.
std::string objectBytes() {
  using namespace chunk_fixtures;
  const std::string blok = sub("BLOK", sub("IMAP", name("\x80") + sub("ENAB", "\0\1"s)) +
                                           sub("TMAP", sub("SIZE", std::string(12, '\1'))));
  const std::string surf =
      iff("SURF", name("Wo\"od") + name("") + sub("COLR", std::string(14, '\2')) + blok);
  return iff("FORM", "LWO2" + iff("TAGS", "Wood\0"s) + iff("PNTS", std::string(24, '\3')) +
                         iff("POLS", "FACE\0\3\0\0\0"s) + surf);
}

class ListingPrintTest : public ViewerTest {
 protected:
  // Prints with the Range item and the Only field into the test's output file.
  void printListing(sim::Panel& panel, int range, const std::string& only = "") {
    sim::queueDriver(host, [&](sim::Panel& dialog) {
      sim::setText(*sim::findControlByLabel(dialog, "File"), outputPath);
      sim::setValue(*sim::findControlByLabel(dialog, "Range"), range);
      sim::setText(*sim::findControlByLabel(dialog, "Only"), only);
      return 1;
    });
    sim::pressKey(panel, 'p');
  }

  // The offsets the key visits from the start, page by page, until it stays.
  static std::vector<int64_t> offsetsVisitedBy(sim::Panel& panel, int key) {
    std::vector<int64_t> visited;
    for (int64_t shown = shownOffset(panel);;) {
      sim::pressKey(panel, key);
      if (shownOffset(panel) == shown) return visited;
      shown = shownOffset(panel);
      visited.push_back(shown);
    }
  }

  // The leading offset of each tree line, after its indent.
  static std::vector<int64_t> listedOffsets(const std::vector<std::string>& lines) {
    std::vector<int64_t> offsets;
    for (const std::string& line : lines) offsets.push_back(std::stoll(line));
    return offsets;
  }

  std::string outputPath = testPath("listing.txt");
};

TEST_F(ListingPrintTest, ChunkTreeListsEveryChunkAndTheKeyVisitsExactlyThoseHeaders) {
  const std::string path = writeTestFile("object.lwo", objectBytes());
  const std::vector<std::string> expected = {
      "0 FORM 150 LWO2",   "  12 TAGS 5 1 tag",         "  26 PNTS 24 2 points",
      "  58 POLS 9 FACE",  "  76 SURF 74 \"Wo\\\"od\"", "    92 COLR 14",
      "    112 BLOK 40",   "      118 IMAP 10",         "        126 ENAB 2",
      "      134 TMAP 18", "        140 SIZE 12",
  };
  std::vector<int64_t> visited;
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    printListing(panel, kRangeChunkTree);
    visited = offsetsVisitedBy(panel, '}');
    return 0;
  });
  const std::vector<std::string> lines = linesOf(outputPath);
  EXPECT_EQ(lines, expected);
  // The first header is at the position the file opens at, so no key goes there.
  std::vector<int64_t> listed = listedOffsets(lines);
  listed.erase(listed.begin());
  EXPECT_EQ(visited, listed);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ListingPrintTest, OnlyKeepsTheChunksOfTheIdsUnderTheChunksThatHoldThem) {
  const std::string path = writeTestFile("object.lwo", objectBytes());
  // name | Only | lines
  const struct {
    const char* name;
    const char* only;
    std::vector<std::string> lines;
  } cases[] = {
      {"a top-level ID", "PNTS", {"0 FORM 150 LWO2", "  26 PNTS 24 2 points"}},
      {"two IDs, the second deep",
       "TAGS,ENAB",
       {"0 FORM 150 LWO2", "  12 TAGS 5 1 tag", "  76 SURF 74 \"Wo\\\"od\"", "    112 BLOK 40",
        "      118 IMAP 10", "        126 ENAB 2"}},
      {"siblings share the chunks that hold them",
       "IMAP,TMAP",
       {"0 FORM 150 LWO2", "  76 SURF 74 \"Wo\\\"od\"", "    112 BLOK 40", "      118 IMAP 10",
        "      134 TMAP 18"}},
      {"a part of an ID is not the ID", "TAG", {}},
      {"an ID the file lacks", "VMAP", {}},
  };
  for (const auto& row : cases) {
    runViewer([&](sim::Panel& panel) {
      openInViewer(panel, path);
      printListing(panel, kRangeChunkTree, row.only);
      return 0;
    });
    EXPECT_EQ(linesOf(outputPath), row.lines) << row.name;
  }
}

TEST_F(ListingPrintTest, OnlyNamesAnIdWithBlanksEitherWay) {
  const std::string path = writeTestFile(
      "blank.iff", chunk_fixtures::iff("FORM", "TEST" + chunk_fixtures::iff("ab  ", "x")));
  for (const char* only : {"ab", "ab\\x20\\x20"}) {
    runViewer([&](sim::Panel& panel) {
      openInViewer(panel, path);
      printListing(panel, kRangeChunkTree, only);
      return 0;
    });
    EXPECT_EQ(linesOf(outputPath),
              (std::vector<std::string>{"0 FORM 14 TEST", "  12 ab\\x20\\x20 1"}))
        << only;
  }
}

TEST_F(ListingPrintTest, ChunkTreeOfAFileWithoutChunksSaysSoAndWritesNothing) {
  const std::string path = writeTestFile("text.txt", "no chunks here\n");
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    printListing(panel, kRangeChunkTree);
    return 0;
  });
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "No known chunks in");
  EXPECT_EQ(host.messages[0].secondLine, path);
  EXPECT_FALSE(std::filesystem::exists(outputPath));
}

TEST_F(ListingPrintTest, ChunkTreeWithAProblemIsListedWholeAndSaysSo) {
  const std::string bytes = chunk_fixtures::iff(
      "FORM", "ILBM" + chunk_fixtures::iff("BMHD", std::string(20, '\0')) + "\0\0\0"s);
  const std::string path = writeTestFile("leftover.iff", bytes);
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    printListing(panel, kRangeChunkTree);
    return 0;
  });
  EXPECT_EQ(
      linesOf(outputPath),
      (std::vector<std::string>{"0 FORM 35 ILBM", "  12 BMHD 20 ! 3 bytes left over after it"}));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_FALSE(host.messages[0].error);
  EXPECT_EQ(host.messages[0].text, "Chunks with problems listed");
}

// Overlapping hits, a hit at the position that does not count, one across
// the end of the scan's first read and one that ends with the file.
TEST_F(ListingPrintTest, SearchHitsAreExactlyTheHitsTheSearchStepsThrough) {
  std::string bytes(5000, '.');
  for (size_t at : {0u, 3u, 4u, 1500u, 1022u, 4997u}) bytes.replace(at, 3, "aaa");
  const std::string path = writeTestFile("hits.bin", bytes);
  std::vector<int64_t> visited;
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    sim::setText(viewerControl(panel, kSearchField), "aa");
    printListing(panel, kRangeSearchHits);
    visited = offsetsVisitedBy(panel, 's');
    return 0;
  });
  const std::vector<int64_t> listed = listedOffsets(linesOf(outputPath));
  EXPECT_EQ(listed, (std::vector<int64_t>{1, 2, 3, 4, 5, 1022, 1023, 1500, 1501, 4997, 4998}));
  EXPECT_EQ(visited, listed);
}

TEST_F(ListingPrintTest, SearchHitsStartAfterThePositionAndOnlyCountsThem) {
  std::string bytes(3000, '.');
  for (size_t at : {100u, 200u, 300u, 400u}) bytes.replace(at, 6, "needle");
  const std::string path = writeTestFile("needles.bin", bytes);
  // Only | hits from position 150
  const struct {
    const char* only;
    std::vector<int64_t> hits;
  } cases[] = {{"", {200, 300, 400}}, {"2", {200, 300}}, {"1", {200}}, {"all", {200, 300, 400}}};
  for (const auto& row : cases) {
    runViewer([&](sim::Panel& panel) {
      openInViewer(panel, path);
      sim::setValue(viewerControl(panel, kJumpModePopup), 0);
      sim::changeText(viewerControl(panel, kJumpField), "150");
      sim::setText(viewerControl(panel, kSearchField), "needle");
      printListing(panel, kRangeSearchHits, row.only);
      EXPECT_EQ(shownOffset(panel), 150) << "the position does not move";
      return 0;
    });
    EXPECT_EQ(listedOffsets(linesOf(outputPath)), row.hits) << row.only;
  }
}

TEST_F(ListingPrintTest, NoSearchHitGivesTheSearchsOwnBox) {
  const std::string path = writeTestFile("plain.bin", std::string(100, 'x'));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    sim::setText(viewerControl(panel, kSearchField), "needle");
    printListing(panel, kRangeSearchHits);
    return 0;
  });
  EXPECT_TRUE(linesOf(outputPath).empty());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Search string not found.");
}

// The chunk that holds the position, from its header to its pad byte, as
// dump lines with the comment first; none there says so.
TEST_F(ListingPrintTest, ChunkRangeDumpsTheChunkThatHoldsThePosition) {
  using namespace chunk_fixtures;
  const std::string bytes = iff("FORM", "TEST" + iff("ONE ", "abc") + iff("TWO ", "defgh"));
  const std::string path = writeTestFile("two.iff", bytes);
  // position | first line's offset | bytes dumped
  const struct {
    int64_t position;
    int64_t header;
    int64_t size;
  } cases[] = {{12, 12, 12}, {22, 12, 12}, {24, 24, 14}, {37, 24, 14}, {4, 0, 38}};
  for (const auto& row : cases) {
    runViewer([&](sim::Panel& panel) {
      openInViewer(panel, path);
      sim::setValue(viewerControl(panel, kJumpModePopup), 0);
      sim::changeText(viewerControl(panel, kJumpField), std::to_string(row.position));
      printListing(panel, kRangeChunk);
      return 0;
    });
    const std::vector<std::string> lines = linesOf(outputPath);
    ASSERT_EQ(lines.size(), 1 + static_cast<size_t>((row.size + 15) / 16)) << row.position;
    EXPECT_EQ(lines[0], "Hexlume Output");
    EXPECT_EQ(std::stoll(lines[1]), row.header) << row.position;
    const std::string last = lines.back();
    const size_t lastBytes = static_cast<size_t>((row.size - 1) % 16 + 1);
    EXPECT_EQ(last.substr(last.size() - lastBytes), [&] {
      std::string text =
          bytes.substr(static_cast<size_t>(row.header + row.size) - lastBytes, lastBytes);
      for (char& c : text) c = c >= 32 && c <= 126 ? c : ' ';
      return text;
    }()) << row.position;
  }
  // The reading point, two rows down from the page's first byte, is in the second chunk.
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    sim::pressKey(panel, 'v');
    sim::pressKey(panel, 'v');
    printListing(panel, kRangeChunk);
    EXPECT_EQ(shownOffset(panel), 0);
    return 0;
  });
  EXPECT_EQ(std::stoll(linesOf(outputPath).at(1)), 24);
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, writeTestFile("text.txt", "no chunks"));
    printListing(panel, kRangeChunk);
    return 0;
  });
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().text, "No chunk holds the position in");
}

}  // namespace

/*
 * Checks the hex-dump row writer against whole expected lines. Each test sets fields of the shared
 * viewer state and puts bytes in its print chunk. It then reads back what writeDumpLines wrote to
 * a temporary file. A row, as expected here, is three spaces and the offset in ten digits, then
 * the values at three characters a column padded to a full row, then three spaces and the
 * printable bytes, then one newline. SetUp restores the load-time values before every test, so no
 * test's settings reach the next.
 */
#include "print/dump_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "state/viewer_state.h"

namespace {

std::string spaces(int count) { return std::string(count, ' '); }

std::string repeat(const std::string& text, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += text;
  return all;
}

// Every line must end in a newline, and text after the last one fails the test; empty text gives
// no lines.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

class DumpWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { setValuesAtLoad(&viewer); }

  // A binary file, so the test sees exactly the newlines the writer sent.
  std::string writeLines(const std::string& bytes, int64_t firstOffset = 0) {
    // The bytes become the writer's input chunk; their count and the first offset go beside them
    // in the call.
    std::memcpy(viewer.printChunk, bytes.data(), bytes.size());
    FILE* file = std::tmpfile();
    PrintOutput out{};
    out.descriptor = fileno(file);
    // rowsNeedSwap() is read at each call, so it follows the byte order and data type the test set
    // just before.
    writeDumpLines(&out, static_cast<int>(bytes.size()), firstOffset, rowsNeedSwap());
    EXPECT_FALSE(out.failed);
    // The writer wrote through the descriptor, not the stream, so the length is found by seeking
    // the stream to its end and the whole file is read back from the start.
    std::fseek(file, 0, SEEK_END);
    std::string text(static_cast<size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    EXPECT_EQ(std::fread(&text[0], 1, text.size(), file), text.size());
    std::fclose(file);
    return text;
  }
};

TEST_F(DumpWriterTest, ThreeBytesAsByteGiveOneLineOfAllThreeFields) {
  // 13 offset characters, three values of three characters each, 39 = 13 × 3 spaces for the empty
  // columns, then the printable bytes unpadded.
  EXPECT_EQ(writeLines("abc"), spaces(12) + "0" + "   " + " 61 62 63" + spaces(39) + "   abc\n");
}

TEST_F(DumpWriterTest, SignedWordReadsInTheChosenByteOrderWhilePrintableKeepsFileOrder) {
  const struct {
    int byteOrder;
    const char* word;
  } cases[] = {{kIntel, " 25185"}, {kMotorola, " 24930"}};
  viewer.dataType = kWord;
  for (const auto& c : cases) {
    viewer.byteOrder = c.byteOrder;
    EXPECT_EQ(writeLines("abc"),
              spaces(12) + "0" + "   " + c.word + " 63" + spaces(39) + "   abc\n")
        << c.byteOrder;
    // Bytes may be reversed in place for printing, but the chunk must read as the file again
    // afterwards.
    EXPECT_EQ(std::memcmp(viewer.printChunk, "abc", 3), 0) << "row left reversed";
  }
}

TEST_F(DumpWriterTest, ThousandBytesAtSixteenColumnsGiveSixtyThreeLinesWithAShortLastRow) {
  std::vector<std::string> lines = splitLines(writeLines(std::string(1000, 'x')));
  // 1000 / 16 rounded up is 63 rows; the last starts at 62 × 16 = 992 and holds 8 bytes, its
  // values padded by 8 × 3 = 24 spaces.
  ASSERT_EQ(lines.size(), 63u);
  for (size_t i = 0; i < lines.size(); ++i) {
    char offsetField[16];
    std::snprintf(offsetField, sizeof offsetField, "   %10d", static_cast<int>(16 * i));
    EXPECT_EQ(lines[i].substr(0, 13), offsetField) << "line " << i;
  }
  EXPECT_EQ(lines.back(),
            spaces(10) + "992" + "   " + repeat(" 78", 8) + spaces(24) + "   " + repeat("x", 8));
}

TEST_F(DumpWriterTest, NarrowRowsCutTheValueFieldAtThreeCharactersPerColumn) {
  viewer.columns = 5;
  // Five columns from offset 10: rows at 10 and 15, the second holding two bytes and padded by
  // three empty columns, 9 spaces.
  EXPECT_EQ(writeLines("ABCDEFG", 10),
            spaces(11) + "10" + "    41 42 43 44 45" + "   ABCDE\n" +  //
                spaces(11) + "15" + "    46 47" + spaces(9) + "   FG\n");
}

TEST_F(DumpWriterTest, OffsetsBeyondThirtyTwoBitsKeepAllTheirDigits) {
  viewer.printFields = kPrintPosition;
  // 9999999968 is past 2^32 and fills all ten digits; 32 bytes give rows at it and 16 later.
  EXPECT_EQ(writeLines(std::string(32, '\0'), 9999999968), "   9999999968\n   9999999984\n");
}

// Offsets are carried on from row to row: across a blank tens digit, a
// hundred, and a carry through every digit, for every row width.
TEST_F(DumpWriterTest, OffsetsCarriedFromRowToRowReadAsPrintfWritesThem) {
  viewer.printFields = kPrintPosition;
  for (int columns = 1; columns <= 16; ++columns) {
    // 999999950 plus up to 299 crosses 1000000000, where a carry runs through every digit and the
    // number gains a digit.
    for (int64_t first : {int64_t{0}, int64_t{5}, int64_t{85}, int64_t{999999950}}) {
      viewer.columns = columns;
      std::vector<std::string> lines = splitLines(writeLines(std::string(300, 'o'), first));
      ASSERT_EQ(lines.size(), static_cast<size_t>((300 + columns - 1) / columns));
      for (size_t i = 0; i < lines.size(); ++i) {
        char offsetField[16];
        std::snprintf(offsetField, sizeof offsetField, "   %10lld",
                      static_cast<long long>(first + static_cast<int64_t>(i) * columns));
        ASSERT_EQ(lines[i], offsetField) << "columns " << columns << " first " << first;
      }
    }
  }
}

TEST_F(DumpWriterTest, NoColumnsGiveOneEmptyLinePerRow) {
  viewer.printFields = 0;
  // 40 bytes at 16 columns make three rows, each only a newline.
  EXPECT_EQ(writeLines(std::string(40, 'z')), "\n\n\n");
}

TEST_F(DumpWriterTest, PrintableShowsOnlyBytesFromSpaceToTilde) {
  viewer.printFields = kPrintPrintable;
  // Tab, newline, 0x7F, 0x80, 0xFF and 0x1F each show as a space; a space byte shows as itself.
  EXPECT_EQ(writeLines("a\tb\nc\x7f\x80\xff~ \x1f!"), "   a b c   ~  !\n");
}

TEST_F(DumpWriterTest, NothingIsWrittenForNoBytes) { EXPECT_EQ(writeLines(""), ""); }

// Far more lines than one output block holds: none lost, none repeated.
TEST_F(DumpWriterTest, AFullChunkGivesEveryLineInOrder) {
  viewer.columns = 1;
  viewer.printFields = kPrintPosition | kPrintPrintable;
  std::vector<std::string> lines = splitLines(writeLines(std::string(kPrintChunkSize, 'q')));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kPrintChunkSize));
  for (size_t i = 0; i < lines.size(); i += 997) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "   %10d   q", static_cast<int>(i));
    EXPECT_EQ(lines[i], expected) << "line " << i;
  }
  // With offset i on row i, a last offset of 65535 means the chunk gave 65536 rows.
  EXPECT_EQ(lines.back(), "        65535   q");
}

}  // namespace

// The row's text: the chunk line cut at the last cell and carried on, the
// field line on a line of its own, and each byte order's values on as few
// lines as fit, never a value split.
#include "panel/info_row.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/position_values.h"
#include "state/viewer_state.h"

namespace {

// One input to formatInfoRow, together with the number of lines each part of the output should
// take.
struct RowCase {
  const char* name;
  std::string bytes;
  std::string chunkLine;
  std::string fieldLine;
  int chunkRows;  // lines the position and the chunk line take
  int valueRows;  // lines of both orders together
};

// The cases span the extremes: a chunk line of 400 characters is cut after three 78-character
// lines, and a single byte yields only the two order labels with no values after them.
const RowCase kRows[] = {
    {"NoChunksAndEightBytes", std::string("\x3F\x80\0\0\0\0\0\0", 8), "", "", 1, 4},
    {"LongestValues", std::string("\x80\0\0\x80\x80\0\0\0", 8), "FORM LWO2 > PNTS  +0 of 96", "", 1,
     4},
    {"OneByteGivesNoValues", "\x01", "RIFF WAVE > data  +3 of 4", "", 1, 2},
    {"FourZeroBytesFitOneLineEach", std::string(4, '\0'), "", "", 1, 2},
    {"FourLettersNeedTwoLinesEach", "abcd", "", "", 1, 4},
    {"ChunkLineOverTwoLines", "abcdefgh", std::string(100, 'x'), "", 2, 4},
    {"ChunkLineCutAfterThreeLines", "abcdefgh", std::string(400, 'y'), "", 3, 4},
    {"FieldLineUnderTheChunkLine", "abcdefgh", "FORM LWO2 > PNTS  +4 of 96",
     "PNTS point 0 of 8: y = 0.5", 1, 4},
    {"FieldLineTakesTheChunkLinesThirdLine", "abcdefgh", std::string(400, 'y'),
     "POLS FACE polygon 5: vertex 2 of 4 = point 118", 2, 4},
    {"FieldLineCutAtTheLastCell", "abcdefgh", "FORM LWO3 > TAGS  +0 of 400",
     "TAGS tag 3 = \"" + std::string(100, 'n') + "\"", 1, 4},
};

class InfoRowLines : public ::testing::TestWithParam<RowCase> {};

TEST_P(InfoRowLines, LinesFitTheRowAndReadBackWhole) {
  const RowCase& c = GetParam();
  InfoRowText text;
  // The position 0x40 is shown as "0x00000040" at the start of the first line.
  formatInfoRow(0x40, c.chunkLine.c_str(), c.fieldLine.c_str(),
                reinterpret_cast<const unsigned char*>(c.bytes.data()),
                static_cast<int>(c.bytes.size()), &text);
  const int fieldRows = c.fieldLine.empty() ? 0 : 1;
  ASSERT_EQ(text.count, c.chunkRows + fieldRows + c.valueRows);
  ASSERT_LE(text.count, kInfoRowLines);
  std::string first;
  for (int line = 0; line < text.count; ++line) {
    EXPECT_LE(std::strlen(text.lines[line]), 78u) << line;
    if (line < c.chunkRows) first += text.lines[line];
  }
  const std::string whole = "0x00000040" + (c.chunkLine.empty() ? "" : "  " + c.chunkLine);
  // The chunk lines read back as the position and chunk line joined, cut at 3 * 78 = 234
  // characters, or at 156 when the field line takes the third line.
  EXPECT_EQ(first, whole.substr(0, (fieldRows ? 2 : 3) * 78));
  if (fieldRows) {
    EXPECT_EQ(text.lines[c.chunkRows], ("Field    " + c.fieldLine).substr(0, 78));
  }
  for (int order : {kIntel, kMotorola}) {
    const char* lead = order == kIntel ? "Intel    " : "Motorola ";
    std::string joined;
    bool inOrder = false;
    // A line that starts with an order label switches which order the following lines belong to.
    // Lines without a label carry on the current order, and the first 9 characters of each line
    // are dropped.
    for (int line = c.chunkRows + fieldRows; line < text.count; ++line) {
      const std::string shown = text.lines[line];
      if (shown.rfind("Intel    ", 0) == 0 || shown.rfind("Motorola ", 0) == 0)
        inOrder = shown.rfind(lead, 0) == 0;
      if (!inOrder || shown.size() <= 9) continue;
      joined += (joined.empty() ? "" : " ") + shown.substr(9);
    }
    PositionValues values;
    formatPositionValues(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                         static_cast<int>(c.bytes.size()), order, &values);
    char expected[kPositionValuesLineSize];
    joinPositionValues(values, expected);
    // The pieces are rejoined with single spaces, so a value split across two lines would not
    // match the joined values.
    EXPECT_EQ(joined, expected) << lead;
  }
}

INSTANTIATE_TEST_SUITE_P(EachRow, InfoRowLines, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<RowCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace

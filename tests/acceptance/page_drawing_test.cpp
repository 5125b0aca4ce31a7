// The dump canvas as the user reads it: characters and colour schemes read
// back from the panel's pixels.
#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/codes.h"
#include "tests/acceptance/viewer_actions.h"

// Literals with a "s" keep their zero bytes.
using namespace std::string_literals;

namespace {

// Byte i holds i, so in the first 256 bytes each value equals its own offset.
std::string countingBytes(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(i);
  return bytes;
}

std::string blanks(int count) { return std::string(static_cast<size_t>(count), ' '); }

// Pads text with blanks up to width; callers pass texts no wider than width.
std::string padded(const std::string& text, int width) {
  return text + blanks(width - static_cast<int>(text.size()));
}

class PageDrawingTest : public ViewerTest {};

// 100 bytes fill six full rows and four bytes of a seventh, row 6 at offset 96; the other 25 of
// the 32 rows are cleared.
TEST_F(PageDrawingTest, ShortFileDrawsItsRowsAndClearsTheRestInAllColumns) {
  std::string path = writeTestFile("page_100.bin", countingBytes(100));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    sim::CanvasPage page = shownPage(panel);
    EXPECT_EQ(page.offsets.text[0], "         0");
    // Each value takes three characters, a blank and two hex digits, so sixteen make 48.
    EXPECT_EQ(page.values.text[0], " 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
    EXPECT_EQ(page.offsets.text[6], "        96");
    // The four values 0x60 to 0x63, then twelve empty cells of three blanks.
    EXPECT_EQ(page.values.text[6], " 60 61 62 63" + blanks(36));
    // 0x60 to 0x63 are the ASCII characters `abc.
    EXPECT_EQ(page.printable.text[6], "`abc" + blanks(12));
    EXPECT_EQ(page.offsets.marks[6], std::string(10, '0'));
    EXPECT_EQ(page.printable.marks[6], std::string(16, '2'));
    for (int row = 7; row < 32; ++row) {
      // 'c' marks a cleared cell; row + 1 numbers rows from one in the message.
      EXPECT_EQ(page.offsets.marks[row], std::string(10, 'c')) << "row " << row + 1;
      EXPECT_EQ(page.values.marks[row], std::string(48, 'c')) << "row " << row + 1;
      EXPECT_EQ(page.printable.marks[row], std::string(16, 'c')) << "row " << row + 1;
    }
    EXPECT_EQ(textOf(panel, kSizeInfo), "100");
    return 0;
  });
}

// 2048 bytes more than fill the 512-byte first page, so no row is cleared; row 31 starts at 496.
TEST_F(PageDrawingTest, FullPageClearsNothing) {
  std::string path = writeTestFile("page_full.bin", std::string(2048, 'x'));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    sim::CanvasPage page = shownPage(panel);
    EXPECT_EQ(page.offsets.text[31], "       496");
    for (int row = 0; row < 32; ++row) {
      EXPECT_EQ(page.offsets.marks[row].find('c'), std::string::npos) << "row " << row + 1;
      EXPECT_EQ(page.printable.text[row], std::string(16, 'x')) << "row " << row + 1;
    }
    return 0;
  });
}

struct RowCase {
  const char* name;
  const char* keys;  // pressed after opening, one key per character
  int columns;
  std::string bytes;
  int row;
  const char* values;
  const char* printable;
};

void PrintTo(const RowCase& row, std::ostream* out) { *out << row.name; }

class RowLayoutTest : public ViewerTest, public ::testing::WithParamInterface<RowCase> {};

// Columns are set before opening, so the first drawn page already uses them; the keys then switch
// the element type.
TEST_P(RowLayoutTest, RowShowsItsValuesAndItsBytesInFileOrder) {
  const RowCase& c = GetParam();
  std::string path = writeTestFile("page_layout.bin", c.bytes);
  runViewer([&](sim::Panel& panel) {
    sim::changeValue(viewerControl(panel, kColumnsSlider), c.columns);
    openInViewer(panel, path);
    for (const char* key = c.keys; *key; ++key) sim::pressKey(panel, *key);
    sim::CanvasPage page = shownPage(panel);
    // Both texts are padded, so cells past the row's bytes must be blank.
    EXPECT_EQ(page.values.text[c.row], padded(c.values, 48));
    EXPECT_EQ(page.printable.text[c.row], padded(c.printable, 16));
    return 0;
  });
}

// Traces: "AB" as a Motorola word is 0x4142 = 16706 and "DE" is 0x4445 = 17477; 0xFFFF is 65535
// unsigned and -1 signed; the eight little-endian bytes ending 0xF0 0x3F are the double 1. Only
// printable ASCII shows, so 0x42 appears as B and 0x3F as ?.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RowLayoutTest,
    ::testing::Values(
        // Five bytes a row as Long: one long, then the fifth byte as a byte.
        RowCase{"LongWithATrailingByte", "l", 5, "\x01\x00\x00\x00\x41\x02\x00\x00\x00\x42"s, 1,
                "           2 42", "    B"},
        // Motorola words, three bytes a row: the third byte stays a byte and
        // the printable column keeps the file's order.
        RowCase{"MotorolaWordsFirstRow", "wm", 3, "ABCDEF", 0, " 16706 43", "ABC"},
        RowCase{"MotorolaWordsSecondRow", "wm", 3, "ABCDEF", 1, " 17477 46", "DEF"},
        RowCase{"OneByteARow", "", 1, "AB", 1, " 42", "B"},
        RowCase{"UnsignedWord", "wu", 16, "\xFF\xFF", 0, " 65535", ""},
        RowCase{"SignedWord", "w", 16, "\xFF\xFF", 0, "    -1", ""},
        RowCase{"DoubleOne", "d", 16, "\x00\x00\x00\x00\x00\x00\xF0\x3F"s, 0,
                "                       1", "       ?"}),
    [](const ::testing::TestParamInfo<RowCase>& row) { return std::string(row.param.name); });

// Every way the page comes to clear rows: a box must never reach past the
// canvas onto the controls around it.
struct ClearedRows {
  const char* name;
  int fileSize;
  std::function<void(sim::Panel&)> act;
  int glyphRastersRefused;  // columns without their raster are cleared cell by cell
};

void PrintTo(const ClearedRows& rows, std::ostream* out) { *out << rows.name; }

// Seven ways to clear rows: a short file, an empty one, narrowed rows, a short last page, the last
// byte, and glyph rasters refused.
const ClearedRows kClearedRows[] = {
    {"ShortFile", 100, nullptr, 0},
    {"EmptyFile", 0, nullptr, 0},
    {"RowsNarrowedToFour", 2048,
     [](sim::Panel& panel) { sim::changeValue(viewerControl(panel, kColumnsSlider), 4); }, 0},
    {"RowsNarrowedToOne", 2048,
     [](sim::Panel& panel) { sim::changeValue(viewerControl(panel, kColumnsSlider), 1); }, 0},
    {"ShortLastPage", 1000, [](sim::Panel& panel) { sim::pressKey(panel, kKeyPageDown); }, 0},
    {"LastByteOfTheFile", 1000, [](sim::Panel& panel) { jumpTo(panel, 999); }, 0},
    {"NoGlyphRasters", 2048, [](sim::Panel& panel) { jumpTo(panel, 2040); }, 3},
};

class ClearedRowsTest : public PageDrawingTest,
                        public ::testing::WithParamInterface<ClearedRows> {};

TEST_P(ClearedRowsTest, EveryBoxStaysInsideTheCanvas) {
  const ClearedRows& rows = GetParam();
  // Queued before the viewer starts, so the refusals apply to its raster requests; the count of
  // refused rasters goes in as the third value.
  host.rasterRefusals.push_back({570, 12, rows.glyphRastersRefused});
  std::string path = writeTestFile("cleared.bin", std::string(rows.fileSize, 'x'));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    if (rows.act) rows.act(panel);
    return 0;
  });
  // Without glyphs, the row below the controls is cleared too, inside its own canvas.
  const sim::Control& canvas = viewerControl(*host.panels.at(0), kDumpCanvas);
  const sim::Control& infoRow = viewerControl(*host.panels.at(0), kInfoRow);
  // Every box drawn during the whole run is checked, not only those of the final page.
  const std::vector<const sim::HostCall*> boxes = sim::callsTo(host, "draw.drawBox");
  EXPECT_FALSE(boxes.empty());
  for (const sim::HostCall* box : boxes) {
    // Numbers 1 to 4 of each call hold the box's x, y, width and height, in the same coordinates
    // as the controls' hot spots.
    const long long x = box->numbers.at(1), y = box->numbers.at(2);
    const long long width = box->numbers.at(3), height = box->numbers.at(4);
    // A box at or below the info row's top must fit the info row's area; any other must fit the
    // dump canvas.
    const bool inRow = y >= sim::hotY(infoRow);
    const sim::Control& target = inRow ? infoRow : canvas;
    const int areaWidth = 474, areaHeight = inRow ? 90 : 390;
    const int left = sim::hotX(target), top = sim::hotY(target);
    const int right = left + areaWidth, bottom = top + areaHeight;
    // A box with zero width or height fails too, as does one reaching past the right or bottom
    // edge.
    EXPECT_TRUE(width > 0 && height > 0 && x >= left && y >= top && x + width <= right &&
                y + height <= bottom)
        << "box at " << x - left << ", " << y - top << " of " << width << " x " << height
        << " on a canvas of " << areaWidth << " x " << areaHeight;
  }
}

INSTANTIATE_TEST_SUITE_P(EachWay, ClearedRowsTest, ::testing::ValuesIn(kClearedRows),
                         [](const ::testing::TestParamInfo<ClearedRows>& param) {
                           return std::string(param.param.name);
                         });

// 0x1F and 0x7F to 0xFF show as blanks, 0x20 is a blank itself and 0x7E shows as ~, which gives "
// ~   A" followed by nine empty cells.
TEST_F(PageDrawingTest, PrintableColumnShowsOnlyAsciiGraphicsAndBlank) {
  std::string path = writeTestFile("page_printable.bin",
                                   "\x1F\x20\x7E\x7F\x80\xFF"
                                   "A");
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    EXPECT_EQ(shownPage(panel).printable.text[0], "  ~   A" + blanks(9));
    return 0;
  });
}

// What the user sees in each column: its text colour on its background, by host colour code.
TEST_F(PageDrawingTest, EachColumnIsPaintedInItsHostColours) {
  std::string path = writeTestFile("page_colours.bin", "AAAA");
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    const sim::Control& canvas = viewerControl(panel, kDumpCanvas);
    const struct {
      int cell;  // a cell of row 1 that holds a character
      int text;
      int background;
    } columns[] = {{10, 0x102C, 0x1030}, {14, 0x102E, 0x102A}, {63, 0x102B, 0x1038}};
    for (const auto& column : columns) {
      std::set<sim::Rgb> colours;
      // Samples a 6 by 12 pixel box for the cell, 3 pixels left of 6 * cell and 3 down from the
      // canvas hot spot; it must hold exactly the column's two colours.
      const int left = sim::hotX(canvas) + 6 * column.cell - 3, top = sim::hotY(canvas) + 3;
      for (int y = top; y < top + 12; ++y)
        for (int x = left; x < left + 6; ++x) colours.insert(sim::pixelAt(panel.framebuffer, x, y));
      EXPECT_EQ(colours, (std::set<sim::Rgb>{sim::paletteColour(column.text),
                                             sim::paletteColour(column.background)}))
          << "cell " << column.cell;
    }
    return 0;
  });
}

// At offset 13 the mod is 13 modulo the element size: 0 for bytes, 13 % 2 = 1 for words, 13 % 4 =
// 1 for longs and floats, 13 % 8 = 5 for doubles.
TEST_F(PageDrawingTest, ModShowsPositionWithinTheElement) {
  const struct {
    char key;
    const char* mod;
  } cases[] = {{'b', "0"}, {'w', "1"}, {'l', "1"}, {'f', "1"}, {'d', "5"}};
  std::string path = writeTestFile("page_mod.bin", countingBytes(64));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    jumpTo(panel, 13);
    for (const auto& c : cases) {
      // The keys switch the element type in turn, and the mod shown follows each one.
      sim::pressKey(panel, c.key);
      EXPECT_EQ(textOf(panel, kModInfo), c.mod) << c.key;
    }
    return 0;
  });
}

TEST_F(PageDrawingTest, OffsetsBeyondFourGibibytesShowInFull) {
  // 5 GiB + 100 bytes lies past 32 bits; the last page starts at size - 512 and its final row at
  // size - 16.
  const int64_t size = (int64_t{5} << 30) + 100;
  std::string path = makeSparseFile("page_sparse_5g.bin", size);
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    sim::pressKey(panel, 0x1041);  // last page
    sim::CanvasPage page = shownPage(panel);
    EXPECT_EQ(page.offsets.text[0], std::to_string(size - 512));
    EXPECT_EQ(page.offsets.text[31], std::to_string(size - 16));
    // The sparse file's bytes were never written, so the last row shows only zeros.
    EXPECT_EQ(page.values.text[31], " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    return 0;
  });
}

}  // namespace

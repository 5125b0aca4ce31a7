// The reading point, read back from the pixels: its keys move it by an
// element and by a row, its cells are marked away from the page's first byte,
// the page moves only when the point would leave it, the row below the
// controls reads at it, and every specified action leaves the canvas exactly
// as it would have been without the point ever moving.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/acceptance/viewer_actions.h"
#include "tests/chunk_bytes.h"

namespace {

using namespace chunk_fixtures;

class ReadingPointTest : public ViewerTest {};

constexpr int kDownKey = 0x1013;
constexpr int kEndKey = 0x1041;

std::string rowLine(sim::Panel& panel, int row) {
  std::string line = sim::readCanvasCells(panel, viewerControl(panel, kInfoRow), row, 1, 78);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string pointText(int64_t point) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(point));
  return text;
}

// The row's first line begins with the offset it reads at.
std::string rowPoint(sim::Panel& panel) { return rowLine(panel, 1).substr(0, 10); }

void pressKeys(sim::Panel& panel, const std::string& keys) {
  for (char key : keys) sim::pressKey(panel, static_cast<unsigned char>(key));
}

// 2000 bytes, each its offset's low byte, so any cell tells where it is from.
std::string countingBytes(int size = 2000) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// The cells of the page whose glyphs come from a raster beyond the three
// columns', as "row:cell" in reading order: the mark.
std::string markedCells(sim::Panel& panel) {
  const sim::CanvasGrid grid = sim::readCanvas(panel, viewerControl(panel, kDumpCanvas));
  std::string marked;
  for (int row = 1; row <= sim::kCanvasRows; ++row)
    for (int cell = 1; cell <= sim::kCanvasCells; ++cell) {
      const sim::CanvasCell& shown = grid.cells[row][cell];
      if (shown.state == sim::CellState::Glyph && shown.scheme > 2)
        marked += (marked.empty() ? "" : " ") + std::to_string(row) + ":" + std::to_string(cell);
    }
  return marked;
}

// "row:first-last" for a run of cells.
std::string cellRun(int row, int first, int last) {
  std::string run;
  for (int cell = first; cell <= last; ++cell)
    run += (run.empty() ? "" : " ") + std::to_string(row) + ":" + std::to_string(cell);
  return run;
}

struct MarkCase {
  const char* name;
  int columns;
  std::string keys;  // after the columns are set
  int64_t point;
  int row;
  int firstValueCell, lastValueCell;
  int printableCell;
};

// The value cells are those of the element at the point, as the values
// lines read it, within the point's row; the printable cell is its byte's.
const MarkCase kMarks[] = {
    {"OneByteOn", 16, "x", 1, 1, 16, 18, 64},
    {"TwoWordsOn", 16, "wxx", 4, 1, 25, 30, 67},
    {"ALongDown", 16, "lv", 16, 2, 13, 24, 63},
    {"ADoubleOnThenARowDown", 16, "dxv", 24, 2, 37, 60, 71},
    {"MotorolaLongsMarkTheSameCells", 16, "mlx", 4, 1, 25, 36, 67},
    {"ALongCutByTheRowsEnd", 5, "lx", 4, 1, 25, 27, 67},
    {"BackAndOnAgain", 16, "wxxxz", 4, 1, 25, 30, 67},
};

TEST_F(ReadingPointTest, PointKeysMarkTheElementAndItsByteAndLeaveTheTextAlone) {
  const std::string path = writeTestFile("counting.bin", countingBytes());
  for (const MarkCase& c : kMarks) {
    runViewer([&](sim::Panel& panel) {
      openInViewer(panel, path);
      sim::changeValue(viewerControl(panel, kColumnsSlider), c.columns);
      pressKeys(panel, c.keys.substr(0, c.keys.find_first_of("xzv^")));
      const sim::CanvasPage before = shownPage(panel);
      pressKeys(panel, c.keys.substr(c.keys.find_first_of("xzv^")));
      const sim::CanvasPage after = shownPage(panel);
      EXPECT_EQ(after.values.text, before.values.text) << c.name;
      EXPECT_EQ(after.printable.text, before.printable.text) << c.name;
      EXPECT_EQ(after.offsets.marks, before.offsets.marks) << c.name;
      EXPECT_EQ(markedCells(panel), cellRun(c.row, c.firstValueCell, c.lastValueCell) + " " +
                                        cellRun(c.row, c.printableCell, c.printableCell))
          << c.name;
      EXPECT_EQ(shownOffset(panel), 0) << c.name;
      EXPECT_EQ(rowPoint(panel), pointText(c.point)) << c.name;
      return 0;
    });
  }
  EXPECT_TRUE(host.faults.empty());
}

TEST_F(ReadingPointTest, TheValuesLinesReadAtThePoint) {
  const std::string path = writeTestFile("counting.bin", countingBytes());
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    pressKeys(panel, "wxv");  // 2 + 16: the bytes 0x12, 0x13
    EXPECT_EQ(rowPoint(panel), "0x00000012");
    EXPECT_EQ(rowLine(panel, 2).substr(0, 31), "Intel    s16 4882 u16 4882 s32 ");
    EXPECT_EQ(rowLine(panel, 4).substr(0, 31), "Motorola s16 4627 u16 4627 s32 ");
    return 0;
  });
}

// Back at the page's first byte the canvas is as if the point had never moved.
TEST_F(ReadingPointTest, BackAtThePagesFirstByteThereIsNoMark) {
  const std::string path = writeTestFile("counting.bin", countingBytes());
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    const sim::CanvasPage fresh = shownPage(panel);
    const std::string freshRow = rowLine(panel, 1) + rowLine(panel, 2);
    pressKeys(panel, "xvxz^z");
    const sim::CanvasPage back = shownPage(panel);
    EXPECT_EQ(back.values.text, fresh.values.text);
    EXPECT_EQ(back.values.marks, fresh.values.marks);
    EXPECT_EQ(back.printable.marks, fresh.printable.marks);
    EXPECT_EQ(markedCells(panel), "");
    EXPECT_EQ(rowLine(panel, 1) + rowLine(panel, 2), freshRow);
    return 0;
  });
}

struct SpecifiedAction {
  const char* name;
  std::function<void(sim::Panel&)> act;
};

const SpecifiedAction kSpecifiedActions[] = {
    {"ByteBack", [](sim::Panel& p) { sim::pressKey(p, 0x1010); }},
    {"ByteOn", [](sim::Panel& p) { sim::pressKey(p, 0x1011); }},
    {"RowBack", [](sim::Panel& p) { sim::pressKey(p, 0x1012); }},
    {"RowOn", [](sim::Panel& p) { sim::pressKey(p, kDownKey); }},
    {"PageBack", [](sim::Panel& p) { sim::pressKey(p, 0x1049); }},
    {"PageOn", [](sim::Panel& p) { sim::pressKey(p, 0x1043); }},
    {"FirstPage", [](sim::Panel& p) { sim::pressKey(p, 0x1047); }},
    {"LastPage", [](sim::Panel& p) { sim::pressKey(p, kEndKey); }},
    {"JumpAbsolute", [](sim::Panel& p) { jumpTo(p, 700); }},
    {"JumpForwardByNothing", [](sim::Panel& p) { jump(p, "0", 1); }},
    {"Slider", [](sim::Panel& p) { sim::changeValue(viewerControl(p, kScrollSlider), 400); }},
    {"SearchHit",
     [](sim::Panel& p) { sim::changeText(viewerControl(p, kSearchField), "\x05\x06"); }},
};

// Each specified action, after the point has moved, draws what it draws from
// a freshly opened file: the canvas, the slider and the row.
TEST_F(ReadingPointTest, SpecifiedActionsDrawExactlyWhatTheyDrawWithoutThePoint) {
  const std::string path = writeTestFile("counting.bin", countingBytes());
  for (const SpecifiedAction& action : kSpecifiedActions) {
    struct Seen {
      sim::CanvasPage page;
      int slider;
      std::string row;
    };
    auto see = [&](const std::string& pointKeys) {
      Seen seen;
      runViewer([&](sim::Panel& panel) {
        openInViewer(panel, path);
        jumpTo(panel, 300);
        pressKeys(panel, pointKeys);
        action.act(panel);
        seen = {shownPage(panel), valueOf(panel, kScrollSlider),
                rowLine(panel, 1) + "|" + rowLine(panel, 2)};
        return 0;
      });
      return seen;
    };
    const Seen plain = see("");
    const Seen moved = see("xxvvx");
    EXPECT_EQ(moved.page.offsets.text, plain.page.offsets.text) << action.name;
    EXPECT_EQ(moved.page.values.text, plain.page.values.text) << action.name;
    EXPECT_EQ(moved.page.values.marks, plain.page.values.marks) << action.name;
    EXPECT_EQ(moved.page.printable.text, plain.page.printable.text) << action.name;
    EXPECT_EQ(moved.page.printable.marks, plain.page.printable.marks) << action.name;
    EXPECT_EQ(moved.slider, plain.slider) << action.name;
    EXPECT_EQ(moved.row, plain.row) << action.name;
  }
}

// A change of type, order or row width moves nothing: the point stays where
// it is while the page holds it, and goes back to the first byte when not.
TEST_F(ReadingPointTest, SettingsKeepThePointWhileThePageHoldsIt) {
  const std::string path = writeTestFile("counting.bin", countingBytes());
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    pressKeys(panel, "vvvx");  // 49
    pressKeys(panel, "wm");
    EXPECT_EQ(rowPoint(panel), "0x00000031");
    EXPECT_EQ(markedCells(panel), cellRun(4, 16, 21) + " " + cellRun(4, 64, 64));
    sim::changeValue(viewerControl(panel, kColumnsSlider), 1);  // a page of 32 bytes
    EXPECT_EQ(rowPoint(panel), "0x00000000");
    EXPECT_EQ(markedCells(panel), "");
    return 0;
  });
}

TEST_F(ReadingPointTest, ThePageMovesOnlyWhenThePointWouldLeaveIt) {
  const std::string path = writeTestFile("counting.bin", countingBytes());
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    pressKeys(panel, std::string(31, 'v'));
    EXPECT_EQ(shownOffset(panel), 0);
    EXPECT_EQ(rowPoint(panel), pointText(496));
    pressKeys(panel, "v");
    EXPECT_EQ(shownOffset(panel), 16) << "a row along, the point on its last row";
    EXPECT_EQ(rowPoint(panel), pointText(512));
    EXPECT_EQ(markedCells(panel), cellRun(32, 13, 15) + " " + cellRun(32, 63, 63));
    pressKeys(panel, std::string(15, 'x'));
    EXPECT_EQ(shownOffset(panel), 16);
    pressKeys(panel, "x");
    EXPECT_EQ(shownOffset(panel), 32);
    EXPECT_EQ(rowPoint(panel), pointText(528));
    pressKeys(panel, std::string(31, '^'));
    EXPECT_EQ(shownOffset(panel), 32);
    EXPECT_EQ(markedCells(panel), "") << "the point is the page's first byte again";
    pressKeys(panel, "^");
    EXPECT_EQ(shownOffset(panel), 16);
    EXPECT_EQ(rowPoint(panel), pointText(16));
    EXPECT_EQ(valueOf(panel, kScrollSlider), 8) << "the slider follows the page";
    return 0;
  });
}

TEST_F(ReadingPointTest, AtEitherEndOfTheFileThePointKeysDoNothing) {
  const std::string path = writeTestFile("counting.bin", countingBytes());
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    size_t before = drawingCalls(host);
    pressKeys(panel, "z^");
    EXPECT_EQ(drawingCalls(host), before) << "nothing before the first byte";
    sim::pressKey(panel, kEndKey);  // 1488
    pressKeys(panel, std::string(31, 'v') + std::string(15, 'x'));
    EXPECT_EQ(rowPoint(panel), pointText(1999));
    before = drawingCalls(host);
    pressKeys(panel, "xv");
    EXPECT_EQ(drawingCalls(host), before) << "nothing past the last byte";
    EXPECT_EQ(shownOffset(panel), 1488);
    return 0;
  });
}

// A point move within the page redraws the two marks and the row, not the page.
TEST_F(ReadingPointTest, APointMoveWithinThePageDrawsFarLessThanAPage) {
  const std::string path = writeTestFile("counting.bin", countingBytes());
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    size_t before = drawingCalls(host);
    sim::pressKey(panel, kDownKey);
    const size_t pageMove = drawingCalls(host) - before;
    before = drawingCalls(host);
    pressKeys(panel, "x");
    const size_t pointMove = drawingCalls(host) - before;
    EXPECT_LT(pointMove * 3, pageMove);
    return 0;
  });
}

// The chunk line tells the chunk at the point, and the chunk keys go from there.
TEST_F(ReadingPointTest, TheChunkLineAndTheChunkKeysFollowThePoint) {
  const std::string path = writeTestFile("object.lwo", lwo2Object());
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    EXPECT_EQ(rowLine(panel, 1), "0x00000000  FORM LWO2  -8 of 360");
    pressKeys(panel, "v");
    EXPECT_EQ(rowLine(panel, 1), "0x00000010  FORM LWO2 > TAGS 2 tags  -4 of 13");
    EXPECT_EQ(shownOffset(panel), 0);
    pressKeys(panel, "]");  // from TAGS, not from the FORM, which has no sibling
    EXPECT_EQ(rowLine(panel, 1), "0x00000022  FORM LWO2 > LAYR 0 \"\"  -8 of 18");
    EXPECT_EQ(shownOffset(panel), 34);
    EXPECT_EQ(markedCells(panel), "");
    return 0;
  });
}

// A VX index as LightWave writes it: two bytes below 0xFF00, else 0xFF and three.
std::string vx(uint32_t index) {
  return index < 0xFF00 ? bigEndian(index, 2) : bigEndian(0xFF000000u | index, 4);
}

// An object of one POLS chunk, its data at 20: polygons of 1 to 7 vertices,
// flag bits set in some counts, 2- and 4-byte indices, over several pages.
struct Polygons {
  std::string bytes;
  std::vector<int64_t> starts;
  std::vector<int> vertices;
};

Polygons polygonObject(int count) {
  Polygons polygons;
  std::string data = "FACE";
  for (int polygon = 0; polygon < count; ++polygon) {
    polygons.starts.push_back(20 + static_cast<int64_t>(data.size()));
    const int vertices = 1 + polygon % 7;
    polygons.vertices.push_back(vertices);
    data += bigEndian(static_cast<uint32_t>(vertices | (polygon % 3) << 12), 2);
    for (int vertex = 0; vertex < vertices; ++vertex)
      data += vx(static_cast<uint32_t>(vertex % 2 ? 70000 + polygon : vertex));
  }
  polygons.bytes = iff("FORM", "LWO2" + iff("POLS", data));
  return polygons;
}

// The row's field line, wherever the chunk line leaves it.
std::string fieldLine(sim::Panel& panel) {
  for (int row = 2; row <= 7; ++row) {
    const std::string line = rowLine(panel, row);
    if (line.rfind("Field    ", 0) == 0) return line.substr(9);
  }
  return "";
}

// r steps to each polygon's first byte and e back, whatever its length; the
// field line reads the polygon there, and the page moves only when the
// polygon would leave it, by as few rows as hold it.
TEST_F(ReadingPointTest, RecordKeysStepThroughPolygonsOfEveryLengthBothWays) {
  const Polygons polygons = polygonObject(200);
  ASSERT_GT(polygons.starts.back(), 3 * 512);
  const std::string path = writeTestFile("polygons.lwo", polygons.bytes);
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    pressKeys(panel, "}>");  // the first data byte of POLS: its type
    EXPECT_EQ(fieldLine(panel), "POLS type = FACE");
    int64_t page = shownOffset(panel);
    for (size_t i = 0; i < polygons.starts.size(); ++i) {
      pressKeys(panel, "r");
      const int64_t start = polygons.starts[i];
      EXPECT_EQ(rowPoint(panel), pointText(start)) << i;
      const int64_t shown = shownOffset(panel);
      if (start < page + 512)
        EXPECT_EQ(shown, page) << "the page stays while it holds the polygon " << i;
      else
        EXPECT_EQ(shown, page + (start - (page + 512)) / 16 * 16 + 16)
            << "the page moves by as few rows as hold the polygon " << i;
      page = shown;
      const int flags = static_cast<int>(i % 3) << 12;
      EXPECT_EQ(fieldLine(panel),
                "POLS FACE polygon " + std::to_string(i) +
                    ": vertex count = " + std::to_string(polygons.vertices[i]) +
                    (flags ? " (flag bits 0x" + std::to_string(flags / 0x1000) + "000)" : ""))
          << i;
    }
    const size_t before = drawingCalls(host);
    pressKeys(panel, "r");
    EXPECT_EQ(rowPoint(panel), pointText(polygons.starts.back())) << "no polygon after the last";
    EXPECT_EQ(shownOffset(panel), page);
    EXPECT_LT(drawingCalls(host) - before, 700u) << "at most the row is drawn again";
    for (size_t i = polygons.starts.size() - 1; i-- > 0;) {
      pressKeys(panel, "e");
      EXPECT_EQ(rowPoint(panel), pointText(polygons.starts[i])) << i;
      EXPECT_LE(shownOffset(panel), polygons.starts[i]) << i;
      EXPECT_GT(shownOffset(panel) + 512, polygons.starts[i]) << i;
    }
    return 0;
  });
}

// Within a polygon the point keys read each vertex; e from inside goes back
// to the polygon's own first byte.
TEST_F(ReadingPointTest, PointKeysReadTheVerticesOfAPolygon) {
  const Polygons polygons = polygonObject(8);
  const std::string path = writeTestFile("polygons.lwo", polygons.bytes);
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    pressKeys(panel, "}>rrrw");  // polygon 2: three vertices, 0, 70002 and 2
    EXPECT_EQ(fieldLine(panel), "POLS FACE polygon 2: vertex count = 3 (flag bits 0x2000)");
    pressKeys(panel, "x");
    EXPECT_EQ(fieldLine(panel), "POLS FACE polygon 2: vertex 0 of 3 = point 0");
    pressKeys(panel, "x");
    EXPECT_EQ(fieldLine(panel), "POLS FACE polygon 2: vertex 1 of 3 = point 70002");
    pressKeys(panel, "xx");  // the 4-byte index takes two words
    EXPECT_EQ(fieldLine(panel), "POLS FACE polygon 2: vertex 2 of 3 = point 2");
    EXPECT_EQ(rowPoint(panel), pointText(polygons.starts[2] + 8));
    pressKeys(panel, "e");
    EXPECT_EQ(rowPoint(panel), pointText(polygons.starts[2]));
    return 0;
  });
}

// A record more than half a page off starts the page, so the point stands at
// its first byte, unmarked; within half a page the page follows by rows.
TEST_F(ReadingPointTest, ARecordFarOffStartsThePage) {
  // TAGS data at 20: a name of 1000 bytes and its NUL padded to 1002, then "b".
  const std::string path = writeTestFile(
      "tags.lwo", iff("FORM", "LWO2" + iff("TAGS", name(std::string(1001, 'a')) + name("b"))));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    pressKeys(panel, "}>");
    EXPECT_EQ(shownOffset(panel), 20);
    pressKeys(panel, "r");
    EXPECT_EQ(rowPoint(panel), pointText(1022));
    EXPECT_EQ(shownOffset(panel), 1022);
    EXPECT_EQ(markedCells(panel), "");
    EXPECT_EQ(fieldLine(panel), "TAGS tag 1 = \"b\"");
    pressKeys(panel, "e");
    EXPECT_EQ(rowPoint(panel), pointText(20));
    EXPECT_EQ(shownOffset(panel), 20);
    return 0;
  });
}

}  // namespace

// The stand-in host on its own: pixels, placement, value buffers, ownership
// and drivers, exercised through the same tables a module is given.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "sim/host.h"

namespace {

class HostTest : public ::testing::Test {
 protected:
  // A fresh host per test; the references point into its own function tables, which each test
  // drives as a module would.
  sim::Host host;
  LWRasterFuncs& rasters = host.rasterFuncs;
  LWPanelFuncs& panels = host.panelFuncs;

  void SetUp() override { panels.globalFun = sim::hostGlobal(); }  // as a module does

  // The descriptor width is in units; the placement test shows that each unit is 5 pixels.
  LWControl* addEdit(LWPanel* panel, int width, const char* label) {
    LWPanControlDesc desc{};
    desc.string = {kDescString, width};
    return panels.addControl(panel, "EditControl", &desc, label);
  }
  // The area descriptor gives the canvas's active size in pixels; the placement test shows a
  // one-pixel frame added round it.
  LWControl* addCanvas(LWPanel* panel, int width, int height) {
    LWPanControlDesc desc{};
    desc.area = {kDescArea, width, height};
    return panels.addControl(panel, "CanvasControl", &desc, "");
  }
  // Sets the record's type to int first, since the host reads a record only as its type word says.
  static int attribute(LWControl* control, int which) {
    LWValue value{};
    value.asInt.type = kValueInt;
    control->get(control, which, &value);
    return value.asInt.value;
  }
};

// Creating a panel before globalFun is set is logged as one fault; once it is set, a second create
// adds none.
TEST(HostTables, GlobalFunIsLeftToTheModuleAndPanelsBeforeItAreAFault) {
  sim::Host host;
  EXPECT_EQ(host.panelFuncs.globalFun, nullptr);
  host.panelFuncs.create("before", nullptr);
  ASSERT_EQ(host.faults.size(), 1u);
  EXPECT_NE(host.faults[0].find("panel.create before the module wrote"), std::string::npos);
  host.panelFuncs.globalFun = sim::hostGlobal();
  host.panelFuncs.create("after", nullptr);
  EXPECT_EQ(host.faults.size(), 1u);
}

// The box from (-2, -2) of size 5 ends before x 3 and y 3, so only its 3 by 3 corner lands. The
// pixel at x 8 lies one past the 8-wide raster.
TEST_F(HostTest, RasterDrawingLandsOnRealPixelsAndIsClipped) {
  LWRaster* raster = rasters.create(8, 4, 0);
  ASSERT_NE(raster, nullptr);
  rasters.drawBox(raster, 0x102A, -2, -2, 5, 5);  // only (0..2, 0..2) is inside
  rasters.drawPixel(raster, 0x102B, 7, 3);
  rasters.drawPixel(raster, 0x102B, 8, 3);  // outside: ignored
  // Channels out of range are clamped: 300 becomes 0xFF and -5 becomes 0, giving 0xFF0012 at (5,
  // 0) with no fault.
  rasters.drawRGBPixel(raster, 300, -5, 0x12, 5, 0);
  const sim::Image& image = host.rasters[0]->image;
  EXPECT_EQ(sim::pixelAt(image, 2, 2), sim::paletteColour(0x102A));
  EXPECT_NE(sim::pixelAt(image, 3, 2), sim::paletteColour(0x102A));
  EXPECT_NE(sim::pixelAt(image, 2, 3), sim::paletteColour(0x102A));
  EXPECT_EQ(sim::pixelAt(image, 7, 3), sim::paletteColour(0x102B));
  EXPECT_EQ(sim::pixelAt(image, 5, 0), 0xFF0012u);
  EXPECT_TRUE(host.faults.empty());
}

// A box the module draws, and the pixels it covers worked out one by one.
struct DrawnBox {
  // The name labels the parameter in failure output and names each test instance.
  const char* name;
  int x, y, width, height;
};

// Boxes with a width or height of zero or less cover nothing. The last three have ends past the
// int range, so the expected pixels are those covered when the end is reckoned without wrapping;
// WidthReachingPastTheLargestInt, for example, ends at 2147483649 and covers all of row 1 from x
// 2.
const DrawnBox kDrawnBoxes[] = {
    {"Inside", 1, 1, 3, 2},
    {"OverTheTopLeftCorner", -2, -1, 4, 3},
    {"StartRightOfItsEnd", 5, 1, -3, 2},
    {"StartBelowItsEnd", 1, 3, 2, -2},
    {"StartRightOfTheImage", 20, 0, 4, 2},
    {"StartBelowTheImage", 0, 20, 4, 2},
    {"WhollyLeftOfTheImage", -10, 0, 4, 2},
    {"WidthReachingPastTheLargestInt", 2, 1, 2147483647, 1},
    {"StartAtTheLargestInt", 2147483647, 0, 2147483647, 2147483647},
    {"StartAtTheSmallestInt", -2147483647 - 1, 0, 2147483647, 4},
};

// gtest calls this to print a parameter, so failures name the box rather than dumping its bytes.
void PrintTo(const DrawnBox& box, std::ostream* out) { *out << box.name; }

// This is the reference coverage. The ends are summed in 64 bits, so x + width cannot overflow,
// and a non-positive width or height covers no pixel.
bool covers(const DrawnBox& box, int x, int y) {
  return x >= box.x && int64_t{x} < int64_t{box.x} + box.width && y >= box.y &&
         int64_t{y} < int64_t{box.y} + box.height;
}

// Every pixel of `after` is `colour` where the box covers it and as `before` elsewhere.
void expectOnlyTheBoxPainted(const sim::Image& before, const sim::Image& after, const DrawnBox& box,
                             sim::Rgb colour) {
  // The sizes are checked first, so the pixel loop below reads both images over the same area.
  ASSERT_EQ(after.width, before.width);
  ASSERT_EQ(after.height, before.height);
  ASSERT_EQ(after.pixels.size(), before.pixels.size());
  // The ASSERT stops at the first wrong pixel and returns from this helper only.
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x)
      ASSERT_EQ(sim::pixelAt(after, x, y), covers(box, x, y) ? colour : sim::pixelAt(before, x, y))
          << "at " << x << ", " << y;
}

// Runs each entry of kDrawnBoxes with the host fixture's setup.
class DrawnBoxTest : public HostTest, public ::testing::WithParamInterface<DrawnBox> {};

TEST_P(DrawnBoxTest, RasterBoxPaintsOnlyTheRasterPixelsItCovers) {
  const DrawnBox& box = GetParam();
  LWRaster* raster = rasters.create(8, 4, 0);
  ASSERT_NE(raster, nullptr);
  // The raster is copied before drawing, so every pixel the box leaves alone can be compared with
  // its old value.
  const sim::Image before = host.rasters[0]->image;
  rasters.drawBox(raster, 0x102B, box.x, box.y, box.width, box.height);
  expectOnlyTheBoxPainted(before, host.rasters[0]->image, box, sim::paletteColour(0x102B));
}

TEST_P(DrawnBoxTest, PanelBoxPaintsOnlyThePanelPixelsItCoversAndMarksThemTheModules) {
  const DrawnBox& box = GetParam();
  LWPanel* panel = panels.create("p", nullptr);
  addCanvas(panel, 40, 30);
  // The draw and the checks run in the driver, while the panel is open. paintedByModule has one
  // entry per framebuffer pixel, row by row, and must be nonzero exactly where the box covers. The
  // driver's 1 is what open returns.
  sim::queueDriver(host, [&](sim::Panel& open) {
    const sim::Image before = open.framebuffer;
    panels.drawFuncs->drawBox(panel, 0x102B, box.x, box.y, box.width, box.height);
    expectOnlyTheBoxPainted(before, open.framebuffer, box, sim::paletteColour(0x102B));
    const sim::Image& after = open.framebuffer;
    for (int y = 0; y < after.height; ++y)
      for (int x = 0; x < after.width; ++x)
        EXPECT_EQ(after.paintedByModule.at(static_cast<size_t>(y) * after.width + x) != 0,
                  covers(box, x, y))
            << "at " << x << ", " << y;
    return 1;
  });
  EXPECT_EQ(panels.open(panel, kOpenBlocking), 1);
}

// The name generator gives each instance the name of its box.
INSTANTIATE_TEST_SUITE_P(EachBox, DrawnBoxTest, ::testing::ValuesIn(kDrawnBoxes),
                         [](const ::testing::TestParamInfo<DrawnBox>& param) {
                           return std::string(param.param.name);
                         });

// Every pair of the six codes is compared both ways. 0x1FFF, which is none of them, must give the
// same colour as 0x0 and differ from each of the six.
TEST_F(HostTest, PaletteGivesTheViewersColoursDistinctAndUnknownCodesGrey) {
  const int codes[] = {0x102A, 0x102B, 0x102C, 0x102E, 0x1030, 0x1038};
  for (int a : codes) {
    for (int b : codes) {
      if (a != b) {
        EXPECT_NE(sim::paletteColour(a), sim::paletteColour(b)) << a << " " << b;
      }
    }
  }
  EXPECT_EQ(sim::paletteColour(0x1FFF), sim::paletteColour(0x0));
  for (int code : codes) EXPECT_NE(sim::paletteColour(code), sim::paletteColour(0x1FFF));
}

// A refusal is {width, height, count}: the next count creations of that size return null, and -1,
// -1 matches any size. Trace: the first 570x12 is refused, using up its count. The 32x32 passes,
// since the catch-all has count 0, and so does the second 570x12. The new catch-all then refuses
// the 32x32 and the first 1x1, and the second 1x1 passes.
TEST_F(HostTest, RefusesRastersBySizeAndCount) {
  host.rasterRefusals.push_back({570, 12, 1});
  host.rasterRefusals.push_back({-1, -1, 0});
  EXPECT_EQ(rasters.create(570, 12, 0), nullptr);
  EXPECT_NE(rasters.create(32, 32, 0), nullptr);
  EXPECT_NE(rasters.create(570, 12, 0), nullptr);
  host.rasterRefusals.push_back({-1, -1, 2});
  EXPECT_EQ(rasters.create(32, 32, 0), nullptr);
  EXPECT_EQ(rasters.create(1, 1, 0), nullptr);
  EXPECT_NE(rasters.create(1, 1, 0), nullptr);
  EXPECT_EQ(host.rasters[1]->sizeAttempt, 1);  // the refused 570x12 still counts
}

// refusePanelCreations counts the creations still to be refused. A refused create leaves no record
// in host.panels, so "second" is at index 0.
TEST_F(HostTest, RefusesTheNextPanelCreations) {
  host.refusePanelCreations = 1;
  EXPECT_EQ(panels.create("first", nullptr), nullptr);
  EXPECT_NE(panels.create("second", nullptr), nullptr);
  ASSERT_EQ(host.panels.size(), 1u);
  EXPECT_EQ(host.panels[0]->title, "second");
}

// Each control sits 2 pixels below the one before it, at the same x. Width less label width grows
// 5 pixels per descriptor unit, an empty label takes no width, and the hot spot starts where the
// label ends.
TEST_F(HostTest, NewControlsArePlacedBelowThePreviousOneAndSizedFromTheirDescriptor) {
  LWPanel* panel = panels.create("p", nullptr);
  LWControl* first = addEdit(panel, 10, "");
  LWControl* second = addEdit(panel, 20, "Jump");
  LWControl* canvas = addCanvas(panel, 474, 390);
  EXPECT_EQ(attribute(second, kAttrY),
            attribute(first, kAttrY) + attribute(first, kAttrHeight) + 2);
  EXPECT_EQ(attribute(canvas, kAttrY),
            attribute(second, kAttrY) + attribute(second, kAttrHeight) + 2);
  EXPECT_EQ(attribute(first, kAttrX), attribute(second, kAttrX));
  EXPECT_EQ(attribute(second, kAttrWidth) - attribute(second, kAttrLabelWidth) -
                (attribute(first, kAttrWidth) - attribute(first, kAttrLabelWidth)),
            50);  // ten more width units of 5 pixels
  EXPECT_EQ(attribute(first, kAttrLabelWidth), 0);
  EXPECT_GT(attribute(second, kAttrLabelWidth), 0);
  EXPECT_EQ(attribute(second, kAttrHotX),
            attribute(second, kAttrX) + attribute(second, kAttrLabelWidth));
  // The canvas's active area is exactly its descriptor's size inside a frame.
  EXPECT_EQ(attribute(canvas, kAttrWidth), 476);
  EXPECT_EQ(attribute(canvas, kAttrHeight), 392);
  EXPECT_EQ(attribute(canvas, kAttrHotX), attribute(canvas, kAttrX) + 1);
  EXPECT_EQ(attribute(canvas, kAttrHotY), attribute(canvas, kAttrY) + 1);
  // The descriptor's words are kept as given, so the second edit's width of 20 is stored as {20}.
  EXPECT_EQ(host.panels[0]->controls[1]->descriptorWords, (std::vector<int>{20}));
}

// Setting x through a value record moves the hot spot by the same amount: x 123 gives hot x 123 +
// label width.
TEST_F(HostTest, MovingAControlMovesItsActiveArea) {
  LWPanel* panel = panels.create("p", nullptr);
  LWControl* field = addEdit(panel, 10, "Mod");
  int labelWidth = attribute(field, kAttrLabelWidth);
  LWValue value{};
  value.asInt = {kValueInt, 123, nullptr};
  field->set(field, kAttrX, &value);
  EXPECT_EQ(attribute(field, kAttrX), 123);
  EXPECT_EQ(attribute(field, kAttrHotX), 123 + labelWidth);
}

// The type word is the module's to write: the host reads a record only as it says.
TEST_F(HostTest, ValueRecordsOfNoKnownTypeAreAFaultAndLeftAlone) {
  // These are three mismatched calls: a set and a get whose record has type 0, then a get of x
  // through a text record. Each is logged in call order, and none writes anything: x keeps its
  // value, the int record keeps 77, and the text record keeps its pointer and "old".
  LWPanel* panel = panels.create("p", nullptr);
  LWControl* field = addEdit(panel, 10, "");
  char text[8] = "old";
  LWValue untyped{};
  untyped.asInt = {0, 77, nullptr};
  field->set(field, kAttrX, &untyped);
  field->get(field, kAttrY, &untyped);
  LWValue textForX{};
  textForX.asString = {kValueString, text, 8};
  field->get(field, kAttrX, &textForX);
  ASSERT_EQ(host.faults.size(), 3u);
  EXPECT_EQ(host.faults[0], "control.set attribute 0 with a value record of type 0");
  EXPECT_EQ(host.faults[2], "control.get attribute 0 with a value record of type 1");
  EXPECT_NE(attribute(field, kAttrX), 77);
  EXPECT_EQ(untyped.asInt.value, 77);
  EXPECT_EQ(textForX.asString.buffer, text);
  EXPECT_STREQ(text, "old");
}

// A set copies at most the given length, so the text needs no terminator. A get writes at most
// length bytes, the terminator included: 3 gives "ab" plus a terminator and leaves buffer[3]
// alone, and 0 writes nothing.
TEST_F(HostTest, TextValuesHonourTheBufferLengthBothWays) {
  LWPanel* panel = panels.create("p", nullptr);
  LWControl* field = addEdit(panel, 10, "");
  char unterminated[4] = {'a', 'b', 'c', 'd'};  // no terminator within the length
  LWValue value{};
  value.asString = {kValueString, unterminated, 3};
  field->set(field, kAttrValue, &value);
  EXPECT_EQ(host.panels[0]->controls[0]->text, "abc");

  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  value.asString = {kValueString, buffer, 3};
  field->get(field, kAttrValue, &value);
  EXPECT_STREQ(buffer, "ab");
  EXPECT_EQ(buffer[3], '#');  // nothing past the length
  value.asString = {kValueString, buffer, 0};
  std::memset(buffer, '#', sizeof buffer);
  field->get(field, kAttrValue, &value);
  EXPECT_EQ(buffer[0], '#');
}

// Until the module reads a field, setText keeps text of any length. After a get with an 8-byte
// buffer it keeps at most 7 characters, and a later get returns those 7.
TEST_F(HostTest, AFieldTakesNoMoreThanTheBufferTheModuleReadsItWith) {
  LWPanel* panel = panels.create("p", nullptr);
  LWControl* field = addEdit(panel, 10, "");
  sim::Control& control = *host.panels[0]->controls[0];
  sim::setText(control, "abcdefghijk");
  EXPECT_EQ(control.text, "abcdefghijk");  // no buffer known yet

  char buffer[8];
  LWValue value{};
  value.asString = {kValueString, buffer, sizeof buffer};
  field->get(field, kAttrValue, &value);
  sim::setText(control, "abcdefghijk");
  EXPECT_EQ(control.text, "abcdefg");  // the buffer's length less its terminator
  field->get(field, kAttrValue, &value);
  EXPECT_STREQ(buffer, "abcdefg");
}

// The label of a check box sits beside its box, drawn once: the box's column
// looks the same whatever the label says.
TEST_F(HostTest, ACheckBoxDrawsItsLabelOnlyBesideItsBox) {
  // After paintPanel, the first 16 columns of every row of the labelled check box are compared
  // with those of the bare one.
  LWPanel* panel = panels.create("p", nullptr);
  LWPanControlDesc desc{};
  desc.kind = kDescBool;
  panels.addControl(panel, "BoolControl", &desc, "Unsigned");
  panels.addControl(panel, "BoolControl", &desc, "");
  sim::Panel& shown = *host.panels[0];
  sim::paintPanel(shown);
  const sim::Control& labelled = *shown.controls[0];
  const sim::Control& bare = *shown.controls[1];
  constexpr int kBoxColumns = 16;
  for (int row = 0; row < labelled.height; ++row)
    for (int column = 0; column < kBoxColumns; ++column)
      ASSERT_EQ(sim::pixelAt(shown.framebuffer, labelled.x + column, labelled.y + row),
                sim::pixelAt(shown.framebuffer, bare.x + column, bare.y + row))
          << "at column " << column << ", row " << row;
}

TEST_F(HostTest, BlitCopiesRealPixelsClippedToSourceAndPanel) {
  LWPanel* panel = panels.create("p", nullptr);
  addCanvas(panel, 40, 30);
  LWRaster* raster = rasters.create(10, 10, 0);
  // The raster is filled with 0x102C, so every copied pixel shows that colour.
  rasters.drawBox(raster, 0x102C, 0, 0, 10, 10);
  sim::queueDriver(host, [&](sim::Panel& open) {
    int right = open.framebuffer.width, bottom = open.framebuffer.height;
    // From source (5, 5) the raster allows 5 by 5, but at right - 3, bottom - 2 only 3 by 2 fits
    // the panel, so right - 4 stays unpainted.
    rasters.blitPanel(raster, 5, 5, panel, right - 3, bottom - 2, 10, 10);  // 3x2 fit
    // Source x -4 with width 6 spans -4 to 1. Only source columns 0 and 1 exist, and they land at
    // panel x 4 and 5, leaving x 3 and 6 unpainted.
    rasters.blitPanel(raster, -4, 0, panel, 0, 0, 6, 1);  // source clipped to 2 pixels
    EXPECT_EQ(sim::pixelAt(open.framebuffer, right - 1, bottom - 1), sim::paletteColour(0x102C));
    EXPECT_EQ(sim::pixelAt(open.framebuffer, right - 3, bottom - 2), sim::paletteColour(0x102C));
    EXPECT_NE(sim::pixelAt(open.framebuffer, right - 4, bottom - 2), sim::paletteColour(0x102C));
    EXPECT_NE(sim::pixelAt(open.framebuffer, 3, 0), sim::paletteColour(0x102C));
    EXPECT_EQ(sim::pixelAt(open.framebuffer, 4, 0), sim::paletteColour(0x102C));
    EXPECT_EQ(sim::pixelAt(open.framebuffer, 5, 0), sim::paletteColour(0x102C));
    EXPECT_NE(sim::pixelAt(open.framebuffer, 6, 0), sim::paletteColour(0x102C));
    return 1;
  });
  EXPECT_EQ(panels.open(panel, kOpenBlocking), 1);
  EXPECT_TRUE(host.faults.empty());
}

// Destroying once is not a fault. Reading the field, drawing on the raster and destroying each
// again give one fault each, four in all, while destroyCount stays 1 and the records stay in
// host.panels and host.rasters.
TEST_F(HostTest, UseAfterDestroyAndDoubleDestroyAreFaults) {
  LWPanel* panel = panels.create("p", nullptr);
  LWControl* field = addEdit(panel, 10, "");
  LWRaster* raster = rasters.create(4, 4, 0);
  panels.destroy(panel);
  rasters.destroy(raster);
  EXPECT_TRUE(host.faults.empty());
  attribute(field, kAttrX);
  rasters.drawPixel(raster, 0x102A, 0, 0);
  panels.destroy(panel);
  rasters.destroy(raster);
  EXPECT_EQ(host.faults.size(), 4u);
  EXPECT_EQ(host.panels[0]->destroyCount, 1);
  EXPECT_EQ(host.rasters[0]->destroyCount, 1);
}

// Drivers run in queue order. The inner open, made inside the outer driver, takes the second
// driver and returns its 5 to the outer one, which carries on and returns 7.
TEST_F(HostTest, NestedPanelTakesTheNextDriverAndTheOuterOneResumes) {
  LWPanel* outer = panels.create("outer", nullptr);
  std::vector<std::string> steps;
  sim::queueDriver(host, [&](sim::Panel&) {
    steps.push_back("outer starts");
    LWPanel* inner = panels.create("inner", nullptr);
    steps.push_back("inner gave " + std::to_string(panels.open(inner, 3)));
    panels.destroy(inner);
    return 7;
  });
  sim::queueDriver(host, [&](sim::Panel& panel) {
    steps.push_back("inner runs on " + panel.title);
    return 5;
  });
  EXPECT_EQ(panels.open(outer, 1), 7);
  EXPECT_EQ(steps,
            (std::vector<std::string>{"outer starts", "inner runs on inner", "inner gave 5"}));
  EXPECT_EQ(panels.open(outer, 1), 0);  // no driver left: closed at once
}

// Each queued answer is a result and an optional path. The 24-character path is cut to the length
// less one for the terminator, "/data/some-". The folder and name are split from the whole path
// and cut the same way. With no answer left the request returns -1, and each request is logged
// with its title, the path buffer's text at the call and the length.
TEST_F(HostTest, FileRequesterWritesTheQueuedAnswerWithinTheLength) {
  auto* request = reinterpret_cast<LWFileReqFunc*>(sim::hostGlobal()("File Request", 0));
  ASSERT_NE(request, nullptr);
  char name[16] = "old", path[16] = "/old", full[16] = "";
  sim::queueFileAnswer(host, 1, std::string("/data/some-long-name.bin"));
  sim::queueFileAnswer(host, 0, std::nullopt);
  EXPECT_EQ(request("View", name, path, full, 12), 1);
  EXPECT_STREQ(full, "/data/some-");
  EXPECT_STREQ(path, "/data");
  EXPECT_STREQ(name, "some-long-n");
  EXPECT_EQ(request("View", name, path, full, 12), 0);
  EXPECT_STREQ(full, "/data/some-");  // an answer without a path leaves the buffers
  EXPECT_EQ(request("View", name, path, full, 12), -1);  // none queued: cancelled
  ASSERT_EQ(host.fileRequests.size(), 3u);
  EXPECT_EQ(host.fileRequests[0].title, "View");
  EXPECT_EQ(host.fileRequests[0].path, "/old");
  EXPECT_EQ(host.fileRequests[0].bufferLength, 12);
}

// A withheld service is looked up as null while the others are answered. Directory Info answers
// "Content" with contentFolder, gives null before that is set, and gives null for other names.
// callTexts lists each global lookup by name in call order, the withheld one included.
TEST_F(HostTest, ServicesCanBeWithheldAndDirectoryInfoAnswersContent) {
  host.withheldServices.insert("RasterServices");
  GlobalFunc* global = sim::hostGlobal();
  EXPECT_EQ(global("RasterServices", 0), nullptr);
  EXPECT_EQ(global("LWPanelServices", 0), &host.panelFuncs);
  auto* directory = reinterpret_cast<LWDirInfoFunc*>(global("Directory Info", 0));
  ASSERT_NE(directory, nullptr);
  EXPECT_EQ(directory("Content"), nullptr);
  host.contentFolder = "/projects/content";
  EXPECT_STREQ(directory("Content"), "/projects/content");
  EXPECT_EQ(directory("Images"), nullptr);
  EXPECT_EQ(sim::callTexts(host, "global"),
            (std::vector<std::string>{"RasterServices", "LWPanelServices", "Directory Info"}));
}

}  // namespace

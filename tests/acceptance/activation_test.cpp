// One activation from start to close, as the host sees it.
#include <cctype>
#include <string>
#include <vector>

#include "tests/acceptance/viewer_fixture.h"

namespace {

// Runs the viewer module through whole activations against the simulated host and checks what the
// host recorded. Withholding any one required service must make the module return 2 and show
// nothing. The other tests check the panel's title and handlers, and the order in which the panel,
// the glyph rasters and the controls are created. They also cover teardown destroying each panel
// and raster once, refused panels and rasters, closing of the viewed file, and both server
// classes.
const std::vector<std::string> kRequiredServices = {"Info Messages 2", "File Request",
                                                    "RasterServices", "LWPanelServices"};

class MissingServiceTest : public ViewerTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(MissingServiceTest, GivesTwoSilentlyAfterAskingForAllFour) {
  host.withheldServices.insert(GetParam());
  EXPECT_EQ(runViewer(), 2);
  // The module is expected to ask for all four services, in exactly this order, even when one of
  // them is withheld.
  EXPECT_EQ(sim::callTexts(host, "global"), kRequiredServices);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(host.panels.empty());
  EXPECT_TRUE(host.rasters.empty());
  EXPECT_TRUE(sim::callsTo(host, "panel.create").empty());
}

// Keeps only letters and digits, since a test name may hold nothing else: "Info Messages 2"
// becomes "InfoMessages2".
std::string serviceTestName(const ::testing::TestParamInfo<std::string>& service) {
  std::string name;
  for (char c : service.param)
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(EachService, MissingServiceTest, ::testing::ValuesIn(kRequiredServices),
                         serviceTestName);

TEST_F(ViewerTest, ModuleHandsThePanelServicesTheHostsGlobalFunc) {
  // The host leaves this null, so a non-null value seen while the panel is open can only have been
  // set by the module.
  EXPECT_EQ(host.panelFuncs.globalFun, nullptr) << "the host leaves it to the module";
  GlobalFunc* whileOpen = nullptr;
  runViewer([&](sim::Panel&) {
    whileOpen = host.panelFuncs.globalFun;
    return 0;
  });
  EXPECT_EQ(whileOpen, sim::hostGlobal());
  // The streamed message is evaluated only when the expectation fails, so front() is read only
  // when faults is non-empty.
  EXPECT_TRUE(host.faults.empty()) << host.faults.front();
}

TEST_F(ViewerTest, RefusedPanelShowsOneErrorAndCreatesNothing) {
  // With one panel creation refused, the module is expected to return 0 after a single two-line
  // error box. It creates no raster or control and opens nothing.
  host.refusePanelCreations = 1;
  EXPECT_EQ(runViewer(), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_TRUE(host.messages[0].error);
  EXPECT_EQ(host.messages[0].text, "Hexlume couldn't create its panel,");
  EXPECT_EQ(host.messages[0].secondLine, "not sure why.");
  EXPECT_TRUE(sim::callsTo(host, "raster.create").empty());
  EXPECT_TRUE(sim::callsTo(host, "panel.addControl").empty());
  EXPECT_TRUE(sim::callsTo(host, "panel.open").empty());
  EXPECT_TRUE(host.faults.empty());
}

TEST_F(ViewerTest, PanelIsTitledHexlumeAndOpenedBlocking) {
  runViewer();
  ASSERT_EQ(host.panels.size(), 1u);
  EXPECT_EQ(host.panels[0]->title, "Hexlume");
  EXPECT_EQ(host.panels[0]->openCount, 1);
  EXPECT_EQ(host.panels[0]->openFlags, 1);
  EXPECT_NE(host.panels[0]->keyHandler, nullptr);
  EXPECT_NE(host.panels[0]->hook, nullptr);
}

TEST_F(ViewerTest, ClosingDestroysThePanelAndEveryRasterOnce) {
  EXPECT_EQ(runViewer(), 0);
  EXPECT_TRUE(host.faults.empty()) << host.faults.front();
  ASSERT_EQ(host.panels.size(), 1u);
  EXPECT_EQ(host.panels[0]->destroyCount, 1);
  int glyphRasters = 0;
  for (const auto& raster : host.rasters) {
    EXPECT_EQ(raster->destroyCount, 1) << "raster " << raster->index;
    // Rasters of 570 by 12 are counted as the glyph rasters, and exactly three are expected among
    // all those created.
    if (raster->image.width == 570 && raster->image.height == 12) ++glyphRasters;
  }
  EXPECT_EQ(glyphRasters, 3);
}

TEST_F(ViewerTest, GlyphRastersAreMadeAfterThePanelAndBeforeTheControls) {
  runViewer();
  std::vector<std::string> order;
  // Consecutive panel.addControl calls collapse into one "addControl" entry. The first five
  // entries must then read: panel creation, three raster creations, then the start of the
  // controls.
  for (const sim::HostCall& call : host.calls)
    if (call.function == "panel.create" || call.function == "raster.create" ||
        (call.function == "panel.addControl" && order.back() != "addControl"))
      order.push_back(call.function == "panel.addControl" ? "addControl" : call.function);
  ASSERT_GE(order.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5),
            (std::vector<std::string>{"panel.create", "raster.create", "raster.create",
                                      "raster.create", "addControl"}));
}

TEST_F(ViewerTest, RefusedGlyphRasterIsSkippedAtTeardown) {
  // A request for a 570 by 12 raster is refused. Teardown must still issue exactly one destroy per
  // raster the host records, so none is destroyed for the refused one.
  host.rasterRefusals.push_back({570, 12, 1});
  EXPECT_EQ(runViewer(), 0);
  EXPECT_TRUE(host.faults.empty()) << host.faults.front();
  EXPECT_EQ(sim::callsTo(host, "raster.destroy").size(), host.rasters.size());
}

TEST_F(ViewerTest, ViewedFileIsClosedWhenThePanelCloses) {
  std::string path = writeTestFile("closed_at_end.bin", std::string(100, 'x'));
  bool openWhileViewing = false;
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    openWhileViewing = sim::isFileOpenInProcess(path);
    return 0;
  });
  EXPECT_TRUE(openWhileViewing);
  EXPECT_FALSE(sim::isFileOpenInProcess(path));
  EXPECT_TRUE(host.faults.empty()) << host.faults.front();
}

TEST_F(ViewerTest, BothServerClassesRunTheViewer) {
  // Activates the same module once under each server class. Each activation must open its own
  // Hexlume panel tied to the host's current activation, giving two panels in all.
  for (const char* serverClass : {"LayoutGeneric", "CommandSequence"}) {
    EXPECT_EQ(sim::activate(host, module, serverClass, "Hexlume"), 0) << serverClass;
    EXPECT_EQ(host.panels.back()->title, "Hexlume");
    EXPECT_EQ(host.panels.back()->activation, host.activation);
  }
  EXPECT_EQ(host.panels.size(), 2u);
  EXPECT_TRUE(host.faults.empty()) << host.faults.front();
}

}  // namespace

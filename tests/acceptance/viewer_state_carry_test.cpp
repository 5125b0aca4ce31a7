// What a fresh module shows, and what one activation hands to the next.
#include <string>

#include "tests/acceptance/viewer_fixture.h"

namespace {

// Holds the controls a fresh activation sets, read as one record so that two activations can be
// compared field by field.
struct StartingValues {
  int type, unsignedOn, byteOrder, columns, jumpMode, searchMode, slider;
  std::string jump, mod, size;
};

StartingValues startingValues(sim::Panel& panel) {
  auto value = [&](ViewerControl which) { return viewerControl(panel, which).value; };
  auto text = [&](ViewerControl which) { return viewerControl(panel, which).text; };
  // The braces fill the fields in the order the struct declares them, so this list must keep that
  // order.
  return {value(kTypePopup),     value(kUnsignedToggle), value(kByteOrderPopup),
          value(kColumnsSlider), value(kJumpModePopup),  value(kSearchModePopup),
          value(kScrollSlider),  text(kJumpField),       text(kModInfo),
          text(kSizeInfo)};
}

void expectStartingValues(const StartingValues& actual, const StartingValues& expected) {
  EXPECT_EQ(actual.type, expected.type);
  EXPECT_EQ(actual.unsignedOn, expected.unsignedOn);
  EXPECT_EQ(actual.byteOrder, expected.byteOrder);
  EXPECT_EQ(actual.columns, expected.columns);
  EXPECT_EQ(actual.jumpMode, expected.jumpMode);
  EXPECT_EQ(actual.searchMode, expected.searchMode);
  EXPECT_EQ(actual.slider, expected.slider);
  EXPECT_EQ(actual.jump, expected.jump);
  EXPECT_EQ(actual.mod, expected.mod);
  EXPECT_EQ(actual.size, expected.size);
}

// A fresh load shows every popup, the toggle and the slider at 0, sixteen columns, and "0" in the
// jump, modification and size texts.
const StartingValues kAtLoad{0, 0, 0, 16, 0, 0, 0, "0", "0", "0"};

TEST_F(ViewerTest, FreshModuleStartsWithByteSignedIntelSixteenPerRow) {
  StartingValues shown{};
  runViewer([&](sim::Panel& panel) {
    // viewerControl indexes controls by the enum's order, so the panel must hold exactly that
    // many.
    EXPECT_EQ(panel.controls.size(), static_cast<size_t>(kViewerControlCount));
    shown = startingValues(panel);
    return 0;
  });
  expectStartingValues(shown, kAtLoad);
}

TEST_F(ViewerTest, NextActivationStartsWithTheChoicesOfThePreviousOne) {
  std::string path = writeTestFile("carry.bin", std::string(4096, '\x5A'));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    sim::changeValue(viewerControl(panel, kTypePopup), 2);
    sim::changeValue(viewerControl(panel, kUnsignedToggle), 1);
    sim::changeValue(viewerControl(panel, kByteOrderPopup), 1);
    sim::changeValue(viewerControl(panel, kColumnsSlider), 8);
    // The mode popups and the jump text are changed too. The next activation still shows them at
    // their load values, while the type, unsigned, byte order and column choices carry over.
    sim::setValue(viewerControl(panel, kJumpModePopup), 2);
    sim::setValue(viewerControl(panel, kSearchModePopup), 1);
    sim::changeText(viewerControl(panel, kJumpField), "100");
    return 0;
  });
  // The file opened in the first activation is no longer open once that activation ends.
  EXPECT_FALSE(sim::isFileOpenInProcess(path));

  StartingValues shown{};
  sim::CanvasPage page;
  runViewer([&](sim::Panel& panel) {
    shown = startingValues(panel);
    sim::drawCanvas(viewerControl(panel, kDumpCanvas));
    page = sim::readCanvasPage(panel, viewerControl(panel, kDumpCanvas));
    return 0;
  });
  expectStartingValues(shown, {2, 1, 1, 8, 0, 0, 0, "0", "0", "0"});
  // No file is open in the new activation, so redrawing the canvas shows nothing of it.
  EXPECT_EQ(page.offsets.marks[0], std::string(10, 'n'));
  // The streamed message is only evaluated when the check fails, so front() is only called on a
  // non-empty list.
  EXPECT_TRUE(host.faults.empty()) << host.faults.front();
}

TEST_F(ViewerTest, FileChosenInOneActivationIsOfferedAgainInTheNext) {
  std::string path = writeTestFile("remembered.bin", "abc");
  // With no file chosen yet, the first request starts in this folder.
  host.contentFolder = "/content";
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    return 0;
  });
  runViewer([&](sim::Panel& panel) {
    sim::firePanelHook(panel);  // no answer queued: the user cancels
    return 0;
  });
  ASSERT_EQ(host.fileRequests.size(), 2u);
  EXPECT_EQ(host.fileRequests[0].path, "/content");
  EXPECT_EQ(host.fileRequests[1].fullName, path);
  // The second request names the earlier file, and its folder is everything before the last slash
  // or backslash; a/b/c.bin gives a/b.
  EXPECT_EQ(host.fileRequests[1].path, path.substr(0, path.find_last_of("/\\")));
}

}  // namespace

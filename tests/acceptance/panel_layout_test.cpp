// The viewer panel as the host shows it: its controls and where they stand.
#include <string>
#include <vector>

#include "tests/acceptance/viewer_actions.h"

namespace {

// Adds nothing to ViewerTest; the tests below use its runViewer and host as they are.
class PanelLayoutTest : public ViewerTest {};

// One past the control's last column: a control at x 484 that is 16 wide ends at 500, where a
// neighbour flush against it starts.
int rightEdge(const sim::Control& control) { return control.x + control.width; }

TEST_F(PanelLayoutTest, ControlsStandWhereTheLayoutPutsThem) {
  // The checks run inside the driver while the panel exists; the control references taken below
  // point into it and are not kept past the lambda.
  runViewer([&](sim::Panel& panel) {
    const sim::Control& canvas = viewerControl(panel, kDumpCanvas);
    const sim::Control& slider = viewerControl(panel, kScrollSlider);
    const sim::Control& jumpMode = viewerControl(panel, kJumpModePopup);
    const sim::Control& searchButton = viewerControl(panel, kSearchButton);
    const sim::Control& searchField = viewerControl(panel, kSearchField);
    // Only the slider's x is a fixed number; every other horizontal check here is relative to a
    // neighbour's right edge, so moving one control moves the controls pinned to it.
    EXPECT_EQ(slider.x, 484);
    EXPECT_EQ(slider.y, canvas.y + 1);
    EXPECT_EQ(viewerControl(panel, kIconCanvas).x, rightEdge(slider) - 32);
    // A negative offset such as -6 or -4 makes a control start that many pixels inside its left
    // neighbour, so the two overlap; the +18 before the search button leaves a gap instead.
    EXPECT_EQ(viewerControl(panel, kTypePopup).x,
              rightEdge(viewerControl(panel, kByteOrderPopup)) - 6);
    EXPECT_EQ(jumpMode.x, rightEdge(viewerControl(panel, kJumpField)) - 4);
    EXPECT_EQ(searchButton.x, rightEdge(jumpMode) + 18);
    EXPECT_EQ(searchField.x, rightEdge(searchButton) - 4);
    EXPECT_EQ(viewerControl(panel, kSearchModePopup).x, rightEdge(searchField) - 4);
    // The row below the three ends the panel.
    const sim::Control& infoRow = viewerControl(panel, kInfoRow);
    // The info row lines up with the canvas's left edge and sits right under the search button,
    // whose row is the lowest of the three above it.
    EXPECT_EQ(infoRow.x, canvas.x);
    EXPECT_EQ(infoRow.y, searchButton.y + searchButton.height);
    EXPECT_EQ(panel.height, infoRow.y + infoRow.height);
    // The three rows: top above the canvas, middle between, bottom under it.
    EXPECT_EQ(viewerControl(panel, kNewButton).y, viewerControl(panel, kFileNameField).y);
    // Size info only has to lie below the file name row and end no more than 2 pixels under the
    // canvas top, so small overlaps with the canvas still pass.
    EXPECT_LT(viewerControl(panel, kFileNameField).y, viewerControl(panel, kSizeInfo).y);
    EXPECT_LE(viewerControl(panel, kSizeInfo).y + viewerControl(panel, kSizeInfo).height,
              canvas.y + 2);
    // The jump field's row starts right where the canvas ends.
    EXPECT_EQ(viewerControl(panel, kJumpField).y, canvas.y + canvas.height);
    return 0;
  });
}

TEST_F(PanelLayoutTest, ControlsAreAddedInOrderWithTheirKindsAndLabels) {
  runViewer();
  // The kind name of each panel.addControl call, in call order, so one comparison checks both the
  // order and the count of 18 controls.
  const std::vector<std::string> kinds = sim::callTexts(host, "panel.addControl");
  const std::vector<std::string> expected = {
      "EditControl",   "CanvasControl",     "InfoControl",  "PopupControl",  "BoolControl",
      "PopupControl",  "MiniSliderControl", "EditControl",  "ButtonControl", "InfoControl",
      "VSlideControl", "InfoControl",       "PopupControl", "EditControl",   "PopupControl",
      "CanvasControl", "ButtonControl",     "CanvasControl"};
  EXPECT_EQ(kinds, expected);
  std::vector<long long> kindCodes;
  // at(0) is the call's first number and throws if a call recorded none.
  for (const sim::HostCall* call : sim::callsTo(host, "panel.addControl"))
    kindCodes.push_back(call->numbers.at(0));
  // Compared entry for entry with the kinds above; each kind name pairs with one code here, but
  // several kinds share a code (EditControl and InfoControl both give 1), so a code alone does not
  // tell the kind.
  EXPECT_EQ(kindCodes,
            (std::vector<long long>{1, 19, 1, 9, 8, 9, 15, 1, 19, 1, 15, 1, 9, 1, 9, 19, 19, 19}));
  // The first panel the host recorded; at throws if the run created none.
  const sim::Panel& panel = *host.panels.at(0);
  EXPECT_EQ(panel.title, "Hexlume");
  // The k constants index panel.controls by their place in the add order checked above.
  EXPECT_EQ(panel.controls.at(kUnsignedToggle)->label, "Unsigned");
  EXPECT_EQ(panel.controls.at(kJumpField)->label, "Jump");
  EXPECT_EQ(panel.controls.at(kSearchButton)->label, "Search");
  EXPECT_EQ(panel.controls.at(kModInfo)->label, "Mod");
  EXPECT_EQ(panel.controls.at(kNewButton)->label, "New");
  EXPECT_EQ(panel.controls.at(kTypePopup)->items,
            (std::vector<std::string>{"Byte", "Word", "Long", "Float", "Double"}));
  // Compared whole, so a fourth word or a changed order fails too.
  EXPECT_EQ(panel.controls.at(kScrollSlider)->descriptorWords, (std::vector<int>{390, 0, 1000}));
  EXPECT_EQ(panel.controls.at(kColumnsSlider)->descriptorWords, (std::vector<int>{4, 1, 16}));
}

}  // namespace

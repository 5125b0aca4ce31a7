// The codes the module hands the host, as LightWave numbers them. The stand-in
// host reads them through the same declarations as the module, so only these
// literals notice when both sides move together.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/acceptance/viewer_fixture.h"

namespace {

using ControlAttribute = std::pair<int, int>;  // control's creation index, attribute code

// The host's codes for a control's x and y position, its width and its value.
constexpr int kPositionX = 0, kPositionY = 1, kWidth = 2, kValue = 4;

// Calls to `function` on the panel, by control and attribute, leaving out
// the placement and values that other tests read back.
std::vector<ControlAttribute> controlAttributes(const sim::Host& host, const char* function,
                                                int panel) {
  std::vector<ControlAttribute> found;
  // Calls are kept in the order they were made, so the tests compare sequences; only calls on the
  // given panel count.
  for (const sim::HostCall* call : sim::callsTo(host, function)) {
    // The attribute code is the first number of each call.
    const int attribute = static_cast<int>(call->numbers.at(0));
    if (call->panel == panel && attribute != kPositionX && attribute != kPositionY &&
        attribute != kWidth && attribute != kValue)
      found.emplace_back(call->control, attribute);
  }
  return found;
}

class HostCodesTest : public ViewerTest {};

std::vector<long long> panelAttributes(const sim::Host& host, int panel) {
  // Collects the first number of every panel.set call on the given panel, in call order; the tests
  // read it as the attribute code.
  std::vector<long long> found;
  for (const sim::HostCall* call : sim::callsTo(host, "panel.set"))
    if (call->panel == panel) found.push_back(call->numbers.at(0));
  return found;
}

TEST_F(HostCodesTest, ViewerPanelGetsKeyHandlerHookAndHeightByTheirCodes) {
  runViewer();
  const int keyHandler = 13, hook = 9, height = 3;
  // Order matters: the key handler goes in before the hook, and the height comes last.
  EXPECT_EQ(panelAttributes(host, 0), (std::vector<long long>{keyHandler, hook, height}));
}

TEST_F(HostCodesTest, CallbacksGoInAsUserDataThenEventOrAsDrawCallback) {
  runViewer();
  const int userData = 16, event = 14, draw = 13;
  // Each event-taking control gets its user data before its event callback, in creation order; the
  // two canvases and the info row get only a draw callback.
  EXPECT_EQ(controlAttributes(host, "control.set", 0),
            (std::vector<ControlAttribute>{{kFileNameField, userData},
                                           {kFileNameField, event},
                                           {kTypePopup, userData},
                                           {kTypePopup, event},
                                           {kUnsignedToggle, userData},
                                           {kUnsignedToggle, event},
                                           {kByteOrderPopup, userData},
                                           {kByteOrderPopup, event},
                                           {kColumnsSlider, userData},
                                           {kColumnsSlider, event},
                                           {kJumpField, userData},
                                           {kJumpField, event},
                                           {kSearchButton, userData},
                                           {kSearchButton, event},
                                           {kScrollSlider, userData},
                                           {kScrollSlider, event},
                                           {kSearchField, userData},
                                           {kSearchField, event},
                                           {kNewButton, userData},
                                           {kNewButton, event},
                                           {kDumpCanvas, draw},
                                           {kIconCanvas, draw},
                                           {kInfoRow, draw}}));
}

TEST_F(HostCodesTest, CanvasesAskTheHostWhereTheirActiveAreaIs) {
  std::string path = writeTestFile("canvas_codes.bin", "abc");
  // A set, since the canvases may ask for the same thing many times and in any order.
  std::set<ControlAttribute> asked;
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    for (const ControlAttribute& get : controlAttributes(host, "control.get", 0))
      if (get.first == kDumpCanvas || get.first == kIconCanvas) asked.insert(get);
    return 0;
  });
  const int height = 3, activeX = 5, activeY = 6;
  // Only the dump canvas asks for its height; both canvases ask for the x and y of their active
  // area.
  EXPECT_EQ(asked, (std::set<ControlAttribute>{{kDumpCanvas, height},
                                               {kDumpCanvas, activeX},
                                               {kDumpCanvas, activeY},
                                               {kIconCanvas, activeX},
                                               {kIconCanvas, activeY}}));
}

TEST_F(HostCodesTest, PrintDialogReadsLabelWidthsAndTheActiveAreaByTheirCodes) {
  std::string path = writeTestFile("codes.bin", "abc");
  std::vector<ControlAttribute> asked;
  std::vector<long long> set;
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    sim::queueDriver(host, [&](sim::Panel& dialog) {
      // Read while the dialog is open, so these hold the calls made while building it; the driver
      // then returns 0, not the 1 that printTo uses to confirm.
      asked = controlAttributes(host, "control.get", dialog.index);
      set = panelAttributes(host, dialog.index);
      return 0;
    });
    sim::pressKey(panel, 'p');
    return 0;
  });
  const int labelWidth = 9, activeX = 5, height = 3;
  // Creation indexes of the dialog's controls; indexes 4 to 6 are not asked for anything here.
  const int file = 0, range = 1, mode = 2, columns = 3, comment = 7, only = 8;
  // Label widths are read in creation order, except that the mode's active x is read between the
  // columns and the comment.
  EXPECT_EQ(asked, (std::vector<ControlAttribute>{{file, labelWidth},
                                                  {range, labelWidth},
                                                  {mode, labelWidth},
                                                  {columns, labelWidth},
                                                  {mode, activeX},
                                                  {comment, labelWidth},
                                                  {only, labelWidth}}));
  // The dialog panel gets only its height set.
  EXPECT_EQ(set, (std::vector<long long>{height}));
}

}  // namespace

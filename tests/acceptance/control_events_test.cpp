// The controls that change how the page is read, used with the mouse.
#include <string>

#include "tests/acceptance/viewer_actions.h"

namespace {

// Each test runs inside the viewer set up by ViewerTest and can count what a single control change
// draws on the dump canvas.
class ControlEventsTest : public ViewerTest {
 protected:
  // Asks dumpCanvasBoxes about the first panel the host holds; a test reads it before and after a
  // step to count what that step adds.
  size_t boxes() { return dumpCanvasBoxes(host, *host.panels.at(0)); }
};

TEST_F(ControlEventsTest, RowWidthEventsEraseOnlyWhenRowsGetNarrower) {
  const struct {
    int from;
    int to;
    size_t erased;
  } cases[] = {{16, 8, 2}, {8, 16, 0}, {8, 8, 0}, {2, 1, 2}};
  std::string path = writeTestFile("events_width.bin", std::string(1024, 'e'));
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    for (const auto& c : cases) {
      sim::changeValue(viewerControl(panel, kColumnsSlider), c.from);
      // Taken after the first change, so only the step from c.from to c.to is counted.
      size_t before = boxes();
      sim::changeValue(viewerControl(panel, kColumnsSlider), c.to);
      EXPECT_EQ(boxes() - before, c.erased) << c.from << " to " << c.to;
      sim::CanvasPage page = shownPage(panel);
      // Row 31 starts 31 rows of c.to bytes in: 248 for a width of 8, 31 for a width of 1.
      EXPECT_EQ(std::stoll(page.offsets.text[31]), 31 * c.to) << c.from << " to " << c.to;
      // The printable column of row 0 holds c.to letters padded with spaces to 16, so a width of 8
      // gives eight 'e' then eight spaces.
      EXPECT_EQ(page.printable.text[0], std::string(c.to, 'e') + std::string(16 - c.to, ' '));
    }
    return 0;
  });
}

TEST_F(ControlEventsTest, UnsignedRedrawsEvenWhereItChangesNothing) {
  std::string path = writeTestFile("events_unsigned.bin", "\xFF\xFF\xFF\xFF");
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    size_t before = drawingCalls(host);
    sim::changeValue(viewerControl(panel, kUnsignedToggle), 1);
    EXPECT_GT(drawingCalls(host), before);
    EXPECT_EQ(shownPage(panel).values.text[0].substr(0, 12), " FF FF FF FF");
    sim::changeValue(viewerControl(panel, kTypePopup), 2);
    // With the toggle on, the four 0xFF bytes read as one unsigned value, 4294967295.
    EXPECT_EQ(shownPage(panel).values.text[0].substr(0, 12), "  4294967295");
    // Each event flips the reading once, whatever the toggle reports.
    sim::changeValue(viewerControl(panel, kUnsignedToggle), 1);
    EXPECT_EQ(shownPage(panel).values.text[0].substr(0, 12), "          -1");
    return 0;
  });
}

TEST_F(ControlEventsTest, SettingsChosenWithoutAFileApplyToTheNextOne) {
  std::string path = writeTestFile("events_later.bin", std::string("\x01\x02\x03\x04", 4));
  runViewer([&](sim::Panel& panel) {
    sim::changeValue(viewerControl(panel, kTypePopup), 1);
    sim::changeValue(viewerControl(panel, kByteOrderPopup), 1);
    sim::changeValue(viewerControl(panel, kColumnsSlider), 4);
    openInViewer(panel, path);
    // Bytes 01 02 and 03 04 read high byte first give 258 and 772, so the type, the byte order and
    // the width chosen before the open all took effect.
    EXPECT_EQ(shownPage(panel).values.text[0].substr(0, 12), "   258   772");
    return 0;
  });
}

}  // namespace

// The host's own look of a panel: background, control frames, labels and
// values. The module's canvases are drawn on top by the module itself.
#include <algorithm>
#include <cstddef>

#include "sim/host_tables.h"

namespace sim {

// Colours are 0xRRGGBB. The panel colour also fills the whole framebuffer at layout, so a
// control's background fill matches it.
constexpr Rgb kPanelColour = 0x9C9EA3;
constexpr Rgb kFaceColour = 0xCDD0D6;
constexpr Rgb kInfoColour = 0xB3B6BC;
constexpr Rgb kFrameColour = 0x4A4D55;
constexpr Rgb kTextColour = 0x15171C;
constexpr Rgb kMarkColour = 0x3B6EA8;
constexpr Rgb kCanvasColour = 0x34363C;
constexpr int kPanelMargin = 8;
constexpr int kButtonBarHeight = 28;
constexpr int kTextInset = 3;
// Vertical offset from a box's top at which every label and value is drawn.
constexpr int kTextTop = 7;

// Fills the whole box with the frame colour, then the face colour one pixel in, leaving a 1-pixel
// border; a box 10 wide gets an 8-wide face at x + 1.
static void frameBox(Image& image, int x, int y, int width, int height, Rgb face) {
  fillBox(image, x, y, width, height, kFrameColour);
  fillBox(image, x + 1, y + 1, width - 2, height - 2, face);
}

// Text cut to what fits in a box of the given width.
static void drawFittedText(Image& image, int x, int y, int width, const std::string& text) {
  // The width of "M" counts as every character's width. If "M" measured 7, a box 100 wide holds
  // (100 - 6) / 7 = 13 characters. A width under the two insets gives 0 characters, so nothing is
  // drawn.
  size_t fits = static_cast<size_t>(std::max(0, (width - 2 * kTextInset) / hostTextWidth("M")));
  drawHostText(image, x + kTextInset, y + kTextTop, text.substr(0, fits), kTextColour);
}

static std::string itemAt(const Control& control, int index) {
  // An index outside the items gives an empty string, so a choice value past the list paints a
  // blank field.
  return index >= 0 && index < static_cast<int>(control.items.size()) ? control.items[index] : "";
}

static void paintChoices(Image& image, const Control& control, int x, int y) {
  for (int i = 0; i < static_cast<int>(control.items.size()); ++i) {
    // Each item takes its text width plus 14. Its box is drawn 2 narrower, leaving a 2-pixel gap,
    // and the next item starts at the full width with no wrapping. The item whose index equals
    // value gets the mark colour.
    int width = hostTextWidth(control.items[i]) + 14;
    frameBox(image, x, y + 2, width - 2, control.height - 4,
             i == control.value ? kMarkColour : kFaceColour);
    drawFittedText(image, x, y, width, control.items[i]);
    x += width;
  }
}

static void paintSlider(Image& image, const Control& control, int x, int y, int width) {
  // Minimum and maximum come from words 1 and 2, but only when there are at least three words.
  // Otherwise both are 0 and the range falls back to 1.
  int minimum = control.descriptorWords.size() > 2 ? control.descriptorWords[1] : 0;
  int maximum = control.descriptorWords.size() > 2 ? control.descriptorWords[2] : 0;
  int range = std::max(maximum - minimum, 1);
  int travel = std::max(control.height - 8, 0);
  // The 8-pixel thumb travels height - 8 so it stays inside the control. With min 0, max 100 and
  // height 48, value 25 gives 25 * 40 / 100 = 10. Values outside the range are clamped to its
  // ends.
  int thumb = std::clamp(control.value - minimum, 0, range) * travel / range;
  // A 4-pixel track centred across the control's width.
  fillBox(image, x + width / 2 - 2, y, 4, control.height, kFrameColour);
  frameBox(image, x + 2, y + thumb, width - 4, 8, kFaceColour);
}

void paintControl(Panel& panel, const Control& control) {
  if (skipsDraw(control.x, control.y, control.width, control.height)) return;
  Image& image = panel.framebuffer;
  // x is the start of the active area. width runs from there to the control's right edge, so the
  // label part left of x is excluded.
  int x = hotX(control), y = control.y;
  int width = control.x + control.width - x, height = control.height;
  // An area kind other than a button is a canvas. The host frames only the part right of the label
  // and skips the background and label, leaving the inside for the module's own copies. An area
  // ButtonControl falls through to the plain button below.
  if (control.kindCode == kDescArea && control.kindName != "ButtonControl") {
    frameBox(image, control.x + control.labelWidth, y, control.width - control.labelWidth, height,
             kCanvasColour);
    return;
  }
  // The background is filled again on every paint, since setValue and setText repaint over the old
  // look while the panel is open.
  fillBox(image, control.x, y, control.width, height, kPanelColour);
  // Check boxes and buttons hold their label inside and draw it there.
  if (control.labelWidth > 0)
    drawHostText(image, control.x, y + kTextTop, control.label, kTextColour);
  switch (control.kindCode) {
    case kDescString:
      frameBox(image, x, y + 2, width, height - 4,
               control.kindName == "InfoControl" ? kInfoColour : kFaceColour);
      drawFittedText(image, x, y, width, control.text);
      break;
    case kDescBool:
      // Any nonzero value marks the 10x10 box; the label follows at x + 16.
      frameBox(image, x + 3, y + 5, 10, 10, control.value ? kMarkColour : kFaceColour);
      drawHostText(image, x + 16, y + kTextTop, control.label, kTextColour);
      break;
    case kDescChoice:
      // No descriptor words, or a first word of 0, gives a row of choice buttons. Otherwise the
      // current item is shown in one field, narrowed by 13 for the small bar drawn at its right
      // end.
      if (control.descriptorWords.empty() || control.descriptorWords[0] == 0) {
        paintChoices(image, control, x, y);
      } else {
        frameBox(image, x, y + 2, width, height - 4, kFaceColour);
        drawFittedText(image, x + 5, y, width - 13, itemAt(control, control.value));
        fillBox(image, x + width - 9, y + 9, 5, 2, kFrameColour);
      }
      break;
    case kDescText:
      // Text lines are placed 20 pixels apart from the control's top.
      for (int i = 0; i < static_cast<int>(control.items.size()); ++i)
        drawFittedText(image, x, y + 20 * i, width, control.items[i]);
      break;
    case kDescRange:
      // Only VSlideControl gets a track and thumb; other range kinds show the value as a number.
      if (control.kindName == "VSlideControl") {
        paintSlider(image, control, x, y, width);
      } else {
        frameBox(image, x, y + 2, width, height - 4, kFaceColour);
        drawFittedText(image, x, y, width, std::to_string(control.value));
      }
      break;
    default:  // buttons and kinds the host draws as a plain button
      frameBox(image, control.x, y + 1, control.width, height - 2, kFaceColour);
      // The label is centred: a control 80 wide with a label 30 wide draws it at control.x + 25.
      drawHostText(image, control.x + (control.width - hostTextWidth(control.label)) / 2,
                   y + kTextTop, control.label, kTextColour);
      break;
  }
}

// The panel is as wide as its controls need and as high as the module asked
// (or its controls need); a panel opened with a cancel button gets a button bar.
void paintPanel(Panel& panel) {
  int right = 0, bottom = 0;
  for (const auto& control : panel.controls) {
    right = std::max(right, control->x + control->width);
    bottom = std::max(bottom, control->y + control->height);
  }
  // Width always fits the rightmost control plus the margin, but is never under 160.
  int width = std::max(right + kPanelMargin, 160);
  // A nonzero height attribute wins over the controls' extent, even when it is smaller than the
  // lowest control's bottom.
  int height = (panel.height > 0 ? panel.height : bottom) + kPanelMargin;
  bool buttonBar = (panel.openFlags & kOpenWithCancel) != 0;
  if (buttonBar) height += kButtonBarHeight;
  panel.framebuffer = makeImage(width, height, kPanelColour);
  // Every open starts with no pixel marked as the module's. This must follow makeImage because it
  // is sized from the new pixels.
  panel.framebuffer.paintedByModule.assign(panel.framebuffer.pixels.size(), 0);
  for (const auto& control : panel.controls) paintControl(panel, *control);
  if (buttonBar) {
    // Two 56x20 buttons sit 4 pixels below the bar's top. With width 300, OK spans 170 to 226 and
    // Cancel spans 232 to 288, leaving 12 pixels on the right.
    int top = height - kButtonBarHeight + 4;
    frameBox(panel.framebuffer, width - 130, top, 56, 20, kFaceColour);
    drawHostText(panel.framebuffer, width - 106, top + 7, "OK", kTextColour);
    frameBox(panel.framebuffer, width - 68, top, 56, 20, kFaceColour);
    drawHostText(panel.framebuffer, width - 52, top + 7, "Cancel", kTextColour);
  }
}

// Indexes the mask directly, so the box must already lie on the image; both callers pass a clipBox
// result.
static void markPainted(Image& image, const Area& box) {
  for (int row = box.y; row < box.y + box.height; ++row)
    std::fill_n(image.paintedByModule.begin() + static_cast<long>(row) * image.width + box.x,
                box.width, 1);
}

void copyByModule(Panel& panel, int x, int y, int width, int height, const Rgb* source,
                  int sourceStride) {
  Image& image = panel.framebuffer;
  const Area box = clipBox(image, x, y, width, height);
  for (int row = box.y; row < box.y + box.height; ++row)
    std::copy_n(source + (ptrdiff_t{row} - y) * sourceStride + (ptrdiff_t{box.x} - x), box.width,
                image.pixels.begin() + static_cast<long>(row) * image.width + box.x);
  markPainted(image, box);
}

void fillByModule(Panel& panel, int x, int y, int width, int height, Rgb colour) {
  fillBox(panel.framebuffer, x, y, width, height, colour);
  // Marks the same clipped area that the fill covers.
  markPainted(panel.framebuffer, clipBox(panel.framebuffer, x, y, width, height));
}

}  // namespace sim

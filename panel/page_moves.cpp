#include "panel/page_moves.h"

#include <cstdint>
#include <limits>

#include "panel/info_row.h"
#include "render/page_drawing.h"
#include "state/control_values.h"
#include "state/navigation.h"
#include "state/viewer_state.h"

constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
constexpr int64_t kSmallest = std::numeric_limits<int64_t>::min();

static int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kLargest : kSmallest;
  return sum;
}

// The one writer of the position: the page there, with the reading point on it.
static void showPageAt(int64_t position, int64_t readingPoint) {
  viewer.position = position;
  viewer.readingPoint = readingPoint;
  showPositionOnSlider();
  redrawPageAndRow();
}

// A move of the page takes the reading point to the page's first byte.
void moveTo(int64_t base, int64_t delta) {
  if (!viewingFile()) return;
  const int64_t target = clampedToFile(saturatingAdd(base, delta));
  showPageAt(target, target);
}

// Within the page only the point's cells and the row are drawn again, so
// stepping through records costs less than a page. A point that would leave
// the page takes it along by as few whole rows as hold it, when that is at
// most half a page, so that what was read stays in sight; farther off, the
// page starts at the point.
void movePointTo(int64_t target) {
  if (!viewingFile() || target < 0 || target >= viewedExtent()) return;
  if (target >= viewer.position && target < pageEnd()) {
    const int64_t before = viewer.readingPoint;
    viewer.readingPoint = target;
    clearReadingMark(before);
    drawReadingMark();
    redrawInfoRow();
    return;
  }
  const int64_t columns = viewer.columns;
  const int64_t rows = target < viewer.position
                           ? (viewer.position - target + columns - 1) / columns
                           : (target - (viewer.position + viewer.pageSize)) / columns + 1;
  if (rows * columns > viewer.pageSize / 2) {
    showPageAt(target, target);
  } else if (target < viewer.position) {
    const int64_t back = viewer.position - rows * columns;
    showPageAt(back < 0 ? 0 : back, target);
  } else {
    showPageAt(viewer.position + rows * columns, target);
  }
}

void onScroll(LWControl* control, void*) {
  viewer.sliderDragging = 1;
  int64_t value = getControlValueIn(control, 0, kScrollSteps);
  // Whole bytes per slider unit, so small files map every value to offset 0.
  int64_t step = viewer.fileSize / kScrollSteps;
  int64_t target = step * value;
  if (target > viewer.fileSize - viewer.pageSize) target = viewer.fileSize - viewer.pageSize;
  if (target < 0) target = 0;
  moveTo(0, target);
  viewer.sliderDragging = 0;
}

int64_t readJumpNumber(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  uint64_t magnitude = 0;
  const uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(kLargest);
  for (; *text >= '0' && *text <= '9'; ++text) {
    unsigned digit = static_cast<unsigned>(*text - '0');
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  if (!negative) return static_cast<int64_t>(magnitude);
  return magnitude == limit ? kSmallest : -static_cast<int64_t>(magnitude);
}

void onJump(LWControl* control, void*) {
  char text[24];
  getControlText(control, text, sizeof text);
  int mode = getChoice(viewer.jumpModePopup, jumpModeItems);
  int64_t number = readJumpNumber(text);
  if (mode == kJumpForward) {
    moveTo(viewer.position, number);
  } else if (mode == kJumpBackward) {
    moveTo(viewer.position, number == kSmallest ? kLargest : -number);
  } else {
    moveTo(0, number);
  }
}

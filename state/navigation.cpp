/*
 * Keeps the position and the reading point inside the viewed extent, and maps the position onto
 * the scroll slider.
 */
#include "state/navigation.h"

#include "state/control_values.h"
#include "state/viewer_state.h"

static int sliderValueAt(int64_t position) {
  if (viewer.fileSize <= 0) return 0;
  // Scaled by fileSize: position 500 of a 1000-byte file gives step 500 of kScrollSteps; an empty
  // file gives 0.
  return static_cast<int>(static_cast<double>(position) * kScrollSteps /
                          static_cast<double>(viewer.fileSize));
}

// The upper bound first, so an empty file gives 0.
int64_t clampedToFile(int64_t offset) {
  if (offset > viewedExtent() - 1) offset = viewedExtent() - 1;
  return offset < 0 ? 0 : offset;
}

void showPositionOnSlider() {
  if (!viewer.sliderDragging) setControlValue(viewer.scrollSlider, sliderValueAt(viewer.position));
}

int64_t pageEnd() {
  const int64_t end = viewer.position + viewer.pageSize;
  // Position 100, page 512, extent 300: the page ends at 300.
  return end < viewedExtent() ? end : viewedExtent();
}

void keepReadingPointOnPage() {
  if (viewer.readingPoint < viewer.position || viewer.readingPoint >= pageEnd())
    viewer.readingPoint = viewer.position;
}

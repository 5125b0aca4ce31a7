// Where the position may lie, and how the slider shows it.
#pragma once

#include <cstdint>

// The offset moved within the file: at most its last byte, at least 0.
int64_t clampedToFile(int64_t offset);
// The slider follows the position unless the user is dragging it.
void showPositionOnSlider();
// The page's bytes: from the position, a page long, within the file.
int64_t pageEnd();
// A reading point the page no longer holds (narrower rows, a file cut
// short) goes back to the page's first byte.
void keepReadingPointOnPage();

// Where the position may lie, and how the slider shows it.
#pragma once

#include <cstdint>

// The offset moved within the file: at most its last byte, at least 0.
int64_t clampedToFile(int64_t offset);
// The slider follows the position unless the user is dragging it.
void showPositionOnSlider();

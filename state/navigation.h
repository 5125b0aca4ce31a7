// Every change of position goes through moveTo.
#pragma once

#include <cstdint>

#include "host/panel.h"

void moveTo(int64_t base, int64_t delta);
// The offset moved within the file: at most its last byte, at least 0.
int64_t clampedToFile(int64_t offset);
// The slider follows the position unless the user is dragging it.
void showPositionOnSlider();
void onScroll(LWControl* control, void* userData);
void onJump(LWControl* control, void* userData);

// Leading blanks, an optional sign, digits up to the first other character;
// no digits give 0, and values beyond 64 bits stop at the nearer bound.
int64_t readJumpNumber(const char* text);

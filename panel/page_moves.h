// Every change of position goes through moveTo, which redraws the page; the
// jump field and the scroll slider are its handlers.
#pragma once

#include <cstdint>

#include "host/panel.h"

// Moves to base + delta, kept within the file, and draws the page there.
void moveTo(int64_t base, int64_t delta);
// Moves the reading point to a byte of the file, and the page only when the
// point would leave it; a target outside the file does nothing.
void movePointTo(int64_t target);
void onScroll(LWControl* control, void* userData);
void onJump(LWControl* control, void* userData);

// Leading blanks, an optional sign, digits up to the first other character;
// no digits give 0, and values beyond 64 bits stop at the nearer bound.
int64_t readJumpNumber(const char* text);

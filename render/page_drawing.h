// Draws the page at the current position onto the dump canvas.
#pragma once

#include "host/panel.h"

// Column cells on the canvas's character grid.
constexpr int kOffsetFirstCell = 1;
constexpr int kOffsetLastCell = 10;
constexpr int kValueFirstCell = 13;
constexpr int kValueLastCell = 60;
constexpr int kTextFirstCell = 63;
constexpr int kTextLastCell = 78;

void drawPage(LWControl* control, void* userData, int drawMode);
// Before an action that does not draw the page itself: a file that changed
// since the page was drawn gets its page drawn anew.
void redrawIfFileChanged();
void drawOffsetColumn(int byteCount);
void drawTextColumn(int byteCount);
void drawValueColumn(int byteCount, int swap);
void clearRows(int firstRow, int firstCell, int lastCell);

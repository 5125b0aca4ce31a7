// Draws the page at the current position onto the dump canvas.
#pragma once

// Column cells on the canvas's character grid.
constexpr int kOffsetFirstCell = 1;
constexpr int kOffsetLastCell = 10;
constexpr int kValueFirstCell = 13;
constexpr int kValueLastCell = 60;
constexpr int kTextFirstCell = 63;
constexpr int kTextLastCell = 78;

// Draws the page of the file as last measured; a file that changed since is
// the caller's to measure first.
void redrawPage();
void drawOffsetColumn(int byteCount);
void drawTextColumn(int byteCount);
void drawValueColumn(int byteCount, int swap);
void clearRows(int firstRow, int firstCell, int lastCell);

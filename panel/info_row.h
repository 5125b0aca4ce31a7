// The row below the panel's controls, all of it read at the reading point:
// the point in hexadecimal and the chunks that hold it, wrapped at the last
// cell; the field there, where a field table applies; then the bytes there
// read as every type, Intel and Motorola each from a line of its own.
#pragma once

#include <cstdint>

// The row's canvas is as wide as the dump's: 78 cells.
constexpr int kInfoRowCells = 78;
// The position and chunk line, wrapped over as many as three lines (two
// where a field line follows), then at most two lines for each byte order.
constexpr int kChunkLineRows = 3;
constexpr int kInfoRowLines = kChunkLineRows + 4;
constexpr int kInfoRowHeight = 12 * kInfoRowLines + 6;

// What begins each byte order's first line; its further lines are indented
// as far, so the values read as one column.
constexpr char kIntelValuesLead[] = "Intel    ";
constexpr char kMotorolaValuesLead[] = "Motorola ";
// The field line has a line of its own, led as the values are.
constexpr char kFieldLead[] = "Field    ";
constexpr int kFieldLineCells = kInfoRowCells - (sizeof kFieldLead - 1);

struct InfoRowText {
  char lines[kInfoRowLines][kInfoRowCells + 1];
  int count;
};

// The row's lines for a position, its chunk line (empty for a file without
// chunks), its field line (empty where no field table applies) and the bytes
// at it, `available` of them (at most 8 are read).
void formatInfoRow(int64_t position, const char* chunkLine, const char* fieldLine,
                   const unsigned char* bytes, int available, InfoRowText* text);

// Draws the row for the viewed file at the reading point; empty with no file open.
void redrawInfoRow();

// The page and the row below it: the row follows every redraw of the page.
void redrawPageAndRow();

// Turns rows of the viewed file's bytes into the lines of a text dump.
#pragma once

#include <cstdint>

#include "print/output_file.h"

// Writes one line per row of the first byteCount bytes of printChunk (at most
// kPrintChunkSize), whose first byte lies at firstOffset in the viewed file;
// swap shows the values with the bytes of each element reversed.
void writeDumpLines(PrintOutput* out, int byteCount, int64_t firstOffset, int swap);

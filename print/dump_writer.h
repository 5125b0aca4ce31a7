// Writes the page or the whole file as a text dump.
#pragma once

#include <cstdint>
#include <cstdio>

void printDump();
void writeDumpLines(FILE* out, int byteCount, int64_t firstOffset, int swap);

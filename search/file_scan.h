// Forward scan of the viewed file for searchPattern.
#pragma once

#include <cstdint>
#include <cstdio>

// Offset of the first occurrence at or after position + 1, or -1.
int64_t findInFile(FILE* file, int64_t position, int patternLength);

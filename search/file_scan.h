// Forward scan of the viewed file for searchPattern.
#pragma once

#include <cstdint>

constexpr int64_t kNoOccurrence = -1;
// The file could not be read before an occurrence was found: not an answer.
constexpr int64_t kScanReadFailed = -2;

// Offset of the first occurrence at or after position + 1 that ends at or
// before end, kNoOccurrence when the file holds none there, or kScanReadFailed.
int64_t findInFile(int descriptor, int64_t position, int patternLength, int64_t end);

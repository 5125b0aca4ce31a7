// Forward scan of the viewed file for searchPattern.
#pragma once

#include <cstdint>

constexpr int64_t kNoOccurrence = -1;
constexpr char kSearchNotFound[] = "Search string not found.";
// The file could not be read before an occurrence was found: not an answer.
constexpr int64_t kScanReadFailed = -2;

// Offset of the first occurrence at or after position + 1 that ends at or
// before end, kNoOccurrence when the file holds none there, or kScanReadFailed.
int64_t findInFile(int descriptor, int64_t position, int patternLength, int64_t end);

// Called with each hit in file order; false stops the scan there.
using HitVisit = bool (*)(int64_t offset, void* context);

// Visits every occurrence at or after position + 1 that ends at or before
// end, overlapping ones too: each hit findInFile would give from the one
// before. False when the file could not be read on.
bool scanForHits(int descriptor, int64_t position, int patternLength, int64_t end, HitVisit visit,
                 void* context);

// The viewed file, held in a stream but read straight from its descriptor
// through the file calls, with 64-bit offsets. What differs between platforms
// stays in this file's implementation and in the file calls.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "state/file_calls.h"

// Opens a regular file read-only in byte mode without ever blocking (a FIFO
// with no writer is refused, not waited on); its facts come from the handle.
// Returns null for anything that is not a regular file or cannot be opened.
FILE* openViewedFile(const char* name, FileFacts* facts);

// The open file's facts now, read from its handle; false when they could not be.
bool measureFile(FILE* file, FileFacts* facts);

// What one read of the viewed file gave: count bytes, fewer than asked for
// only at the end of the file or where the file could not be read.
struct FileRead {
  int64_t count;
  bool failed;
};

// Sets where the next read starts; false when that failed.
bool seekFile(FILE* file, int64_t offset);
// Reads until count bytes, the end of the file or a failure.
FileRead readFile(FILE* file, void* buffer, int64_t count);

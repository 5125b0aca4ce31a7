// The viewed file, reached through the standard streams with 64-bit offsets.
// What differs between platforms stays in this file's implementation.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

struct FileFacts {
  int64_t size;
  time_t modified;
};

// Opens a regular file read-only in byte mode without ever blocking (a FIFO
// with no writer is refused, not waited on); its facts come from the handle.
// Returns null for anything that is not a regular file or cannot be opened.
FILE* openViewedFile(const char* name, FileFacts* facts);

void seekFile(FILE* file, int64_t offset);

// "%d %b %y %X" with English month names and a 24-hour time, whatever the
// process locale; an empty text when the time has no local form.
void formatFileDate(time_t modified, char* out, int outLength);

// The viewed file, held by its descriptor and reached only through the file
// calls, with 64-bit offsets: what differs between platforms stays there.
#pragma once

#include "state/file_calls.h"

// Opens a regular file read-only in byte mode without ever blocking (a FIFO
// with no writer is refused, not waited on); its facts come from the handle.
// Returns -1 for anything that is not a regular file or cannot be opened.
int openViewedFile(const char* name, FileFacts* facts);

// The open file's facts now, read from its handle; false when they could not be.
bool measureFile(int descriptor, FileFacts* facts);

// The fuzz input as the viewed file: a real file in memory (memfd), opened by
// the viewer's own opening, with every chunk cache of an earlier input dropped.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "chunks/chunk_reader.h"
#include "state/viewed_file.h"
#include "state/viewer_state.h"

inline void viewInput(const uint8_t* data, size_t size) {
  static int descriptor = memfd_create("viewed", 0);
  if (descriptor < 0 || ftruncate(descriptor, 0) != 0) std::abort();
  if (size > 0 && pwrite(descriptor, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  static char name[32];
  std::snprintf(name, sizeof name, "/proc/self/fd/%d", descriptor);
  FileFacts facts;
  viewer.fileDescriptor = openViewedFile(name, &facts);
  if (viewer.fileDescriptor < 0) std::abort();
  viewer.fileSize = facts.size;
  viewer.fileModified = facts.modified;
  viewer.fileIdentity = facts.identity;
  forgetChunks();
}

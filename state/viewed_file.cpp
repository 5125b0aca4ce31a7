/*
 * Opens through the file calls, closing the descriptor again unless the handle's facts read and
 * show a regular file.
 */
#include "state/viewed_file.h"

int openViewedFile(const char* name, FileFacts* facts) {
  const int descriptor = openCall()(name, kOpenToRead);
  if (descriptor < 0) return -1;
  if (!statCall()(descriptor, facts) || !facts->regular) {
    closeCall()(descriptor);
    return -1;
  }
  return descriptor;
}

bool measureFile(int descriptor, FileFacts* facts) { return statCall()(descriptor, facts); }

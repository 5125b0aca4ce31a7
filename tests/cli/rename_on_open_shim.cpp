// Preloaded into the hexlume command by its tests: the first open(2) of the
// file named HEXLUME_RENAME_WHEN_OPENING first renames HEXLUME_RENAME_FROM
// to HEXLUME_RENAME_TO, as another program saving over a file would at that
// very moment.
#include <dlfcn.h>
#include <fcntl.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using OpenFunction = int (*)(const char*, int, ...);

void renameWhenOpening(const char* path) {
  static bool renamed = false;
  const char* watched = std::getenv("HEXLUME_RENAME_WHEN_OPENING");
  if (renamed || !watched || std::strcmp(path, watched) != 0) return;
  renamed = true;
  std::rename(std::getenv("HEXLUME_RENAME_FROM"), std::getenv("HEXLUME_RENAME_TO"));
}

int openAfterRenaming(const char* name, const char* path, int flags, va_list more) {
  const mode_t mode = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(more, int)) : 0;
  renameWhenOpening(path);
  const OpenFunction next = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, name));
  return next(path, flags, mode);
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  va_list more;
  va_start(more, flags);
  const int descriptor = openAfterRenaming("open", path, flags, more);
  va_end(more);
  return descriptor;
}

extern "C" int open64(const char* path, int flags, ...) {
  va_list more;
  va_start(more, flags);
  const int descriptor = openAfterRenaming("open64", path, flags, more);
  va_end(more);
  return descriptor;
}

// Preloaded into the hexlume command by its tests: reads of one file fail
// with EIO from an offset on, as on a disk with a bad spot. The file and the
// offset come from HEXLUME_UNREADABLE_FILE and HEXLUME_UNREADABLE_FROM. The
// viewer reads its file with read(2), so that is the call taken over here; a
// read that runs into the bad spot gives the bytes before it.
#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using ReadFunction = ssize_t (*)(int, void*, size_t);

bool isTheUnreadableFile(int descriptor) {
  const char* name = std::getenv("HEXLUME_UNREADABLE_FILE");
  struct stat named, open;
  return name && stat(name, &named) == 0 && fstat(descriptor, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* buffer, size_t count) {
  static const ReadFunction next = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
  const char* from = std::getenv("HEXLUME_UNREADABLE_FROM");
  if (from && isTheUnreadableFile(descriptor)) {
    const off_t badSpot = std::strtoll(from, nullptr, 10);
    const off_t at = lseek(descriptor, 0, SEEK_CUR);
    if (at >= badSpot) {
      errno = EIO;
      return -1;
    }
    if (static_cast<off_t>(count) > badSpot - at) count = static_cast<size_t>(badSpot - at);
  }
  return next(descriptor, buffer, count);
}

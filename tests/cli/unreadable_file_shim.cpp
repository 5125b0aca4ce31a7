// Preloaded into the hexlume command by its tests: reads of one file fail
// with EIO from an offset on, as on a disk with a bad spot. The file and the
// offset come from HEXLUME_UNREADABLE_FILE and HEXLUME_UNREADABLE_FROM. The
// viewer reads its file with pread(2), so that is the call taken over here
// (by both its names); a read that runs into the bad spot gives the bytes
// before it.
#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using ReadAtFunction = ssize_t (*)(int, void*, size_t, off_t);

bool isTheUnreadableFile(int descriptor) {
  const char* name = std::getenv("HEXLUME_UNREADABLE_FILE");
  struct stat named, open;
  return name && stat(name, &named) == 0 && fstat(descriptor, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The bytes of [at, at + count) that lie before the bad spot; -1 when none do.
ssize_t readBeforeBadSpot(ReadAtFunction next, int descriptor, void* buffer, size_t count,
                          off_t at) {
  const char* from = std::getenv("HEXLUME_UNREADABLE_FROM");
  if (from && isTheUnreadableFile(descriptor)) {
    const off_t badSpot = std::strtoll(from, nullptr, 10);
    if (at >= badSpot) {
      errno = EIO;
      return -1;
    }
    if (static_cast<off_t>(count) > badSpot - at) count = static_cast<size_t>(badSpot - at);
  }
  return next(descriptor, buffer, count, at);
}

}  // namespace

extern "C" ssize_t pread(int descriptor, void* buffer, size_t count, off_t at) {
  static const ReadAtFunction next = reinterpret_cast<ReadAtFunction>(dlsym(RTLD_NEXT, "pread"));
  return readBeforeBadSpot(next, descriptor, buffer, count, at);
}

extern "C" ssize_t pread64(int descriptor, void* buffer, size_t count, off_t at) {
  static const ReadAtFunction next = reinterpret_cast<ReadAtFunction>(dlsym(RTLD_NEXT, "pread64"));
  return readBeforeBadSpot(next, descriptor, buffer, count, at);
}

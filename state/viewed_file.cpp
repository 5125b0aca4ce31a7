#include "state/viewed_file.h"

#include <fcntl.h>

#include <cstring>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#if defined(_WIN32)

FILE* openViewedFile(const char* name, FileFacts* facts) {
  int descriptor = _open(name, _O_RDONLY | _O_BINARY);
  if (descriptor < 0) return nullptr;
  if (!statCall()(descriptor, facts) || !facts->regular) {
    _close(descriptor);
    return nullptr;
  }
  FILE* file = _fdopen(descriptor, "rb");
  if (!file) {
    _close(descriptor);
    return nullptr;
  }
  return file;
}

static int descriptorOf(FILE* file) { return _fileno(file); }

static bool toLocalTime(time_t time, tm* local) { return localtime_s(local, &time) == 0; }

#else

FILE* openViewedFile(const char* name, FileFacts* facts) {
  // Non-blocking, so a FIFO with no writer is refused at once instead of
  // freezing the host's interface thread.
  int descriptor = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  if (!statCall()(descriptor, facts) || !facts->regular) {
    close(descriptor);
    return nullptr;
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(descriptor, "rb");
  if (!file) {
    close(descriptor);
    return nullptr;
  }
  return file;
}

static int descriptorOf(FILE* file) { return fileno(file); }

static bool toLocalTime(time_t time, tm* local) { return localtime_r(&time, local) != nullptr; }

#endif

bool measureFile(FILE* file, FileFacts* facts) { return statCall()(descriptorOf(file), facts); }

bool seekFile(FILE* file, int64_t offset) {
  return seekCall()(descriptorOf(file), offset) == offset;
}

// Straight from the descriptor: a stream buffer would keep serving bytes
// that a file shrunk or rewritten under the viewer no longer holds, and would
// hide whether a short read was the end of the file or a failure.
FileRead readFile(FILE* file, void* buffer, int64_t count) {
  const int descriptor = descriptorOf(file);
  FileRead done{0, false};
  while (done.count < count) {
    const int64_t got = readCall()(descriptor, static_cast<unsigned char*>(buffer) + done.count,
                                   count - done.count);
    if (got == 0) break;
    if (got < 0) {
      done.failed = true;
      break;
    }
    done.count += got;
  }
  return done;
}

static void putTwoDigits(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
}

void formatFileDate(time_t modified, char* out, int outLength) {
  static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  out[0] = '\0';
  tm local;
  if (outLength < 19 || !toLocalTime(modified, &local)) return;
  if (local.tm_mon < 0 || local.tm_mon > 11) return;
  // Built by hand: strftime would follow whatever locale the host has set.
  putTwoDigits(out, local.tm_mday);
  out[2] = ' ';
  std::memcpy(out + 3, months + 3 * local.tm_mon, 3);
  out[6] = ' ';
  putTwoDigits(out + 7, ((local.tm_year + 1900) % 100 + 100) % 100);
  out[9] = ' ';
  putTwoDigits(out + 10, local.tm_hour);
  out[12] = ':';
  putTwoDigits(out + 13, local.tm_min);
  out[15] = ':';
  putTwoDigits(out + 16, local.tm_sec);
  out[18] = '\0';
}

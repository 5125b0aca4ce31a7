#include "state/viewed_file.h"

#include <cstring>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Every read goes to the file itself: a stream buffer would keep serving
// bytes that a file shrunk or rewritten under the viewer no longer holds, and
// the viewer's reads (a page, a scan window, a print chunk) are whole blocks.
static void keepReadsFresh(FILE* file) { std::setvbuf(file, nullptr, _IONBF, 0); }

#if defined(_WIN32)

FILE* openViewedFile(const char* name, FileFacts* facts) {
  int descriptor = _open(name, _O_RDONLY | _O_BINARY);
  if (descriptor < 0) return nullptr;
  struct _stat64 status;
  if (_fstat64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
    _close(descriptor);
    return nullptr;
  }
  FILE* file = _fdopen(descriptor, "rb");
  if (!file) {
    _close(descriptor);
    return nullptr;
  }
  keepReadsFresh(file);
  facts->size = status.st_size;
  facts->modified = static_cast<time_t>(status.st_mtime);
  return file;
}

void seekFile(FILE* file, int64_t offset) {
  clearerr(file);
  _fseeki64(file, offset, SEEK_SET);
}

static bool toLocalTime(time_t time, tm* local) { return localtime_s(local, &time) == 0; }

#else

FILE* openViewedFile(const char* name, FileFacts* facts) {
  // Non-blocking, so a FIFO with no writer is refused at once instead of
  // freezing the host's interface thread.
  int descriptor = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return nullptr;
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(descriptor, "rb");
  if (!file) {
    close(descriptor);
    return nullptr;
  }
  keepReadsFresh(file);
  facts->size = status.st_size;
  facts->modified = status.st_mtime;
  return file;
}

void seekFile(FILE* file, int64_t offset) {
  // A read error earlier must not stop every later read of the file.
  clearerr(file);
  fseeko(file, static_cast<off_t>(offset), SEEK_SET);
}

static bool toLocalTime(time_t time, tm* local) { return localtime_r(&time, local) != nullptr; }

#endif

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

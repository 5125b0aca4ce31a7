#include "state/viewed_file.h"

#include <fcntl.h>

#include <cerrno>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

#include "state/file_name.h"
#include "state/viewer_state.h"
#else
#include <unistd.h>
#endif

#if defined(_WIN32)

// Every kind of sharing is granted, so that while the file is viewed another
// program can still write it, and save it by replacing or deleting it.
static int openSharedForReading(const char* name) {
  wchar_t wide[kNameLength];
  if (!toWideName(name, wide, kNameLength)) return -1;
  HANDLE handle =
      CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) CloseHandle(handle);
  return descriptor;
}

FILE* openViewedFile(const char* name, FileFacts* facts) {
  int descriptor = openSharedForReading(name);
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
    errno = 0;
    const int64_t got = readCall()(descriptor, static_cast<unsigned char*>(buffer) + done.count,
                                   count - done.count);
    if (got == 0) break;
    // A signal that arrived while the read waited is no fault of the file.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      done.failed = true;
      break;
    }
    done.count += got;
  }
  return done;
}

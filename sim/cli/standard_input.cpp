#include "sim/cli/standard_input.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace cli {

#if defined(_WIN32)

// Windows cannot open a file by name once it is deleted, nor delete one that
// the viewer holds open, so a copy there could outlive an interrupted command.
std::string copyOfStandardInput() {
  throw CommandFailure("reading standard input ('-') is not offered on Windows");
}

#else

static void fail(const std::string& what) {
  throw CommandFailure(what + ": " + std::strerror(errno));
}

// Made and unlinked with the signals held back, so that no Ctrl-C falls
// between the two and leaves the file in the folder.
static int unnamedTemporaryFile() {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/hexlume-stdin.XXXXXX";
  sigset_t all, previous;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous);
  int descriptor = mkstemp(pattern.data());
  if (descriptor >= 0) unlink(pattern.c_str());
  const int error = errno;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  if (descriptor < 0)
    fail("cannot make a temporary file in " + pattern.substr(0, pattern.rfind('/')));
  return descriptor;
}

static bool writeAll(int descriptor, const char* bytes, ssize_t count) {
  while (count > 0) {
    ssize_t written = write(descriptor, bytes, static_cast<size_t>(count));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written, count -= written;
  }
  return true;
}

std::string copyOfStandardInput() {
  const int copy = unnamedTemporaryFile();
  char block[65536];
  for (;;) {
    ssize_t got = read(STDIN_FILENO, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail("cannot read standard input");
    if (got == 0) break;
    if (!writeAll(copy, block, got)) fail("cannot copy standard input into a temporary file");
  }
  // The descriptor stays open until the process ends: through it the
  // system still names the file.
  return "/proc/self/fd/" + std::to_string(copy);
}

#endif

}  // namespace cli

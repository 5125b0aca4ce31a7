#include "sim/cli/standard_output.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sim/cli/message_output.h"
#include "sim/platform.h"

#if defined(_WIN32)
#include <windows.h>
#include <winioctl.h>

#include <filesystem>
#else
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#endif

namespace cli {

static std::atomic<OutputEnd> relayEnd{OutputEnd::Written};
static std::string relayFailure;  // why standard output took no more

static std::string cannotWrite(const std::string& why) {
  return "hexlume: cannot write to standard output: " + why;
}

static bool isClosedPipe();

OutputEnd finishTextOutput() {
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && !std::ferror(stdout)) return OutputEnd::Written;
  if (isClosedPipe()) return OutputEnd::ReaderGone;
  writeMessage(cannotWrite(std::strerror(error)));
  return OutputEnd::Failed;
}

std::string relayEndMessage(OutputEnd end) {
  switch (end) {
    case OutputEnd::Failed:
      return cannotWrite(relayFailure);
    case OutputEnd::ViewedFile:
      return "hexlume: Can't print into the file being viewed: it is standard output";
    default:
      return "";
  }
}

#if defined(_WIN32)

// Wine hands a process started without standard output a handle that
// refuses as invalid even a write of no bytes, which any open output takes
// (a full one aside, which says so).
bool requireStandardOutput() {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD put = 0;
  if (output && output != INVALID_HANDLE_VALUE &&
      (WriteFile(output, "", 0, &put, nullptr) || GetLastError() != ERROR_INVALID_HANDLE))
    return true;
  writeMessage("hexlume: standard output is closed");
  return false;
}

static std::wstring viewedName;
static HANDLE relayFile = INVALID_HANDLE_VALUE;  // the print's output, as the copy reads it
static HANDLE relayThread = nullptr;
static std::atomic<bool> printEnded{false};

static std::string systemMessage(DWORD error) {
  char text[256] = "";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                 text, sizeof text, nullptr);
  std::string message = text;
  message.erase(message.find_last_not_of("\r\n. ") + 1);
  return message.empty() ? "error " + std::to_string(error) : message;
}

// The file id alone decides: Wine reports no volume for a standard handle,
// and a file elsewhere with the same id is refused too, the safe side.
static bool sameFileId(HANDLE file, HANDLE other) {
  FILE_ID_INFO id, otherId;
  return GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id) &&
         GetFileInformationByHandleEx(other, FileIdInfo, &otherId, sizeof otherId) &&
         std::memcmp(&id.FileId, &otherId.FileId, sizeof id.FileId) == 0;
}

static bool isViewedFile(HANDLE output) {
  if (GetFileType(output) != FILE_TYPE_DISK) return false;
  HANDLE viewed =
      CreateFileW(viewedName.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (viewed == INVALID_HANDLE_VALUE) return false;
  const bool same = sameFileId(output, viewed);
  CloseHandle(viewed);
  return same;
}

static bool writeAll(HANDLE output, const char* bytes, DWORD count) {
  while (count > 0) {
    DWORD put = 0;
    if (!WriteFile(output, bytes, count, &put, nullptr) || put == 0) return false;
    bytes += put, count -= put;
  }
  return true;
}

// Copied bytes are given back to the volume, so the file never holds more
// than the copy has yet to take. A volume (or Wine) that cannot do so keeps
// them until the file goes at the end.
static void releaseCopied(int64_t copied) {
  FILE_ZERO_DATA_INFORMATION range{};
  range.BeyondFinalZero.QuadPart = copied;
  DWORD unused = 0;
  DeviceIoControl(relayFile, FSCTL_SET_ZERO_DATA, &range, sizeof range, nullptr, 0, &unused,
                  nullptr);
}

// A lock over the whole file makes every further write of the print fail,
// which ends it.
static void refuseFurtherWrites() {
  OVERLAPPED whole{};
  LockFileEx(relayFile, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
             &whole);
}

static bool isClosedPipe(DWORD error) {
  return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
}

// The C library keeps no word of a closed pipe: the system's error tells.
static bool isClosedPipe() { return isClosedPipe(GetLastError()); }

static DWORD WINAPI copyToOutput(void*) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  static char block[65536];
  int64_t copied = 0, released = 0;
  for (;;) {
    // Read the end flag first: what the print wrote before it ended is then
    // all there for the read.
    const bool ended = printEnded.load();
    DWORD got = 0;
    if (!ReadFile(relayFile, block, sizeof block, &got, nullptr)) break;
    if (got == 0) {
      if (ended) break;
      Sleep(1);
      continue;
    }
    // Checked once the print writes, after the viewer has opened all it will.
    if (copied == 0 && isViewedFile(output)) {
      relayEnd = OutputEnd::ViewedFile;
      break;
    }
    if (!writeAll(output, block, got)) {
      const DWORD error = GetLastError();
      relayEnd = isClosedPipe(error) ? OutputEnd::ReaderGone : OutputEnd::Failed;
      relayFailure = systemMessage(error);
      break;
    }
    copied += got;
    if (copied - released >= (1 << 20)) releaseCopied(released = copied);
  }
  if (relayEnd != OutputEnd::Written) refuseFurtherWrites();
  return 0;
}

// A name of the command's own in the temporary folder, made new, so that
// no other file is ever written; deleted when its last handle closes, which
// the system does for a command that is stopped too.
static HANDLE createRelayFile(std::wstring& name) {
  wchar_t folder[MAX_PATH];
  if (!GetTempPathW(MAX_PATH, folder)) return INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    name = std::wstring(folder) + L"hexlume-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(GetTickCount() + attempt) + L".txt";
    HANDLE file =
        CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

std::string startOutputRelay(const std::string& viewedFile) {
  viewedName = std::filesystem::u8path(viewedFile).wstring();
  std::wstring name;
  relayFile = createRelayFile(name);
  if (relayFile == INVALID_HANDLE_VALUE) return "";
  DWORD unused = 0;
  DeviceIoControl(relayFile, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
  relayEnd = OutputEnd::Written;
  printEnded = false;
  relayThread = CreateThread(nullptr, 0, copyToOutput, nullptr, 0, nullptr);
  if (!relayThread) {
    CloseHandle(relayFile);
    return "";
  }
  return std::filesystem::path(name).u8string();
}

OutputEnd finishOutputRelay() {
  printEnded = true;
  WaitForSingleObject(relayThread, INFINITE);
  CloseHandle(relayThread);
  CloseHandle(relayFile);
  relayFile = INVALID_HANDLE_VALUE;
  return relayEnd;
}

#else

// Met only when SIGPIPE was ignored by whoever started the command.
static bool isClosedPipe() { return errno == EPIPE; }

bool requireStandardOutput() {
  if (fcntl(STDOUT_FILENO, F_GETFD) != -1) return true;
  writeMessage("hexlume: standard output is closed");
  return false;
}

static int relayPipe[2] = {-1, -1};
// Large enough that the print seldom waits for the copy.
constexpr int kRelayPipeSize = 1 << 20;
static std::thread relayThread;

// Standard output may be non-blocking (a socket Node.js hands over): then
// the copy waits until it takes more.
static bool waitedForOutput() {
  if (errno != EAGAIN && errno != EWOULDBLOCK) return errno == EINTR;
  pollfd output{STDOUT_FILENO, POLLOUT, 0};
  poll(&output, 1, -1);
  return true;
}

static bool writeAll(const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t put = write(STDOUT_FILENO, bytes, count);
    if (put > 0)
      bytes += put, count -= static_cast<size_t>(put);
    else if (put == 0 || !waitedForOutput())
      return false;
  }
  return true;
}

static bool copyByReading() {
  static char block[65536];
  for (;;) {
    const ssize_t got = read(relayPipe[0], block, sizeof block);
    if (got == 0) return true;
    if (got < 0 && errno != EINTR) return true;  // nothing more will come
    if (got > 0 && !writeAll(block, static_cast<size_t>(got))) return false;
  }
}

// The kernel moves the bytes itself where standard output takes them so
// (a pipe, a socket, a file not opened for appending); elsewhere they are read
// and written.
static bool copyAll() {
  for (;;) {
    const ssize_t moved =
        splice(relayPipe[0], nullptr, STDOUT_FILENO, nullptr, kRelayPipeSize, SPLICE_F_MOVE);
    if (moved == 0) return true;
    if (moved > 0 || waitedForOutput()) continue;
    if (errno == EINVAL || errno == ENOSYS) return copyByReading();
    return false;
  }
}

// Waits for the print's first bytes: only then has the viewer opened all it
// will, so the check against the files it holds is made then.
static bool printStarted() {
  pollfd relay{relayPipe[0], POLLIN, 0};
  while (poll(&relay, 1, -1) < 0)
    if (errno != EINTR) return false;
  return (relay.revents & POLLIN) != 0;
}

static void copyToOutput() {
  // A reader that has gone shows as a failed write, not as the end of the command.
  sigset_t brokenPipe;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
  if (printStarted()) {
    if (sim::isHeldElsewhere(STDOUT_FILENO)) {
      relayEnd = OutputEnd::ViewedFile;
    } else if (!copyAll()) {
      relayEnd = errno == EPIPE ? OutputEnd::ReaderGone : OutputEnd::Failed;
      relayFailure = std::strerror(errno);
    }
  }
  // The print's further writes find no reader and fail.
  close(relayPipe[0]);
}

std::string startOutputRelay(const std::string&) {
  if (pipe2(relayPipe, O_CLOEXEC) != 0) return "";
  fcntl(relayPipe[1], F_SETPIPE_SZ, kRelayPipeSize);
  relayEnd = OutputEnd::Written;
  relayThread = std::thread(copyToOutput);
  return "/dev/fd/" + std::to_string(relayPipe[1]);
}

OutputEnd finishOutputRelay() {
  close(relayPipe[1]);
  relayThread.join();
  return relayEnd;
}

#endif

}  // namespace cli

#include "print/output_file.h"

#include "state/control_values.h"
#include "state/file_calls.h"
#include "state/file_name.h"
#include "state/viewer_state.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

static const char kCouldntWrite[] = "Couldn't write";
static const char kViewedFile[] = "Can't print into the file being viewed";

// How long a write waits for an output that takes nothing, such as a FIFO
// whose reader stopped reading, before the print gives up on it. A reader
// that keeps reading, however slowly, starts the wait anew with every byte.
constexpr int kOutputStallMilliseconds = 10000;

static void refuseOutput(const char* why) { viewer.messageFuncs->error(why, viewer.outputPath); }

// A program that saves by renaming may have put a new file under the viewed
// name since the viewer last looked: printing into that name would replace
// what was just saved with a dump of the old version.
static bool isUnderShownName(const FileIdentity& output) {
  FileIdentity named;
  return identifyCall()(viewer.fileName, &named) && sameFileIdentity(named, output);
}

// Every check below is made on the handle that was opened, never on the name
// again: another process may point the name elsewhere at any moment, and the
// file the name meant a moment ago is not the one that will be written.

#if defined(_WIN32)

// The one place where the output's name becomes a handle. It does not empty
// the file: that waits until the handle is shown not to be the viewed file.
// Reading is asked for too, so the last byte of an appended file is read
// through this same handle.
static HANDLE openOutputName(const char* name) {
  wchar_t wide[kNameLength];
  if (!toWideName(name, wide, kNameLength) || namesAlternateStream(wide))
    return INVALID_HANDLE_VALUE;
  return CreateFileW(wide, GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

static bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

static bool emptyFile(HANDLE output) {
  LARGE_INTEGER start{};
  return SetFilePointerEx(output, start, nullptr, FILE_BEGIN) && SetEndOfFile(output);
}

static bool endsWithinALine(HANDLE output) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(output, &size) || size.QuadPart == 0) return false;
  LARGE_INTEGER lastOffset;
  lastOffset.QuadPart = size.QuadPart - 1;
  char lastByte = '\n';
  DWORD got = 0;
  return SetFilePointerEx(output, lastOffset, nullptr, FILE_BEGIN) &&
         ReadFile(output, &lastByte, 1, &got, nullptr) && got == 1 && lastByte != '\n';
}

static const char* refuseHandle(HANDLE output, const char* why) {
  CloseHandle(output);
  return why;
}

// Gives the refusal's text, or null with the output open; startLine when
// the output ends within a line that the print must not continue.
static const char* openOutputDescriptor(bool append, int* opened, bool* startLine) {
  HANDLE output = openOutputName(viewer.outputPath);
  if (output == INVALID_HANDLE_VALUE) return kCouldntWrite;
  // NUL, AUX, COM1, and the same with any extension, open a device.
  if (GetFileType(output) != FILE_TYPE_DISK) return refuseHandle(output, kCouldntWrite);
  BY_HANDLE_FILE_INFORMATION mine, viewed;
  HANDLE viewedHandle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(viewer.file)));
  if (!GetFileInformationByHandle(output, &mine) ||
      !GetFileInformationByHandle(viewedHandle, &viewed))
    return refuseHandle(output, kCouldntWrite);
  const FileIdentity identity{
      mine.dwVolumeSerialNumber,
      (static_cast<uint64_t>(mine.nFileIndexHigh) << 32) | mine.nFileIndexLow};
  if (sameFile(mine, viewed) || isUnderShownName(identity))
    return refuseHandle(output, kViewedFile);
  if (!append && !emptyFile(output)) return refuseHandle(output, kCouldntWrite);
  *startLine = append && endsWithinALine(output);
  // Text mode, so every line end the print writes becomes CR LF.
  const int descriptor =
      _open_osfhandle(reinterpret_cast<intptr_t>(output), _O_TEXT | (append ? _O_APPEND : 0));
  if (descriptor < 0) return refuseHandle(output, kCouldntWrite);
  *opened = descriptor;
  return nullptr;
}

// Only disk files are outputs here: a write a disk refused is not tried again.
static bool mayWriteAgain(PrintOutput*) { return false; }

static int closeDescriptor(int descriptor) { return _close(descriptor); }

static void holdBrokenPipe(PrintOutput*) {}
static void releaseBrokenPipe(const PrintOutput&) {}

#else

// The one place where the output's name becomes a descriptor. It never
// waits: a FIFO nobody reads is refused at once instead of freezing the
// host's interface thread. Write-only, since opening a FIFO for reading
// too would succeed with no reader and wake a reader waiting for a writer.
static int openOutputName(const char* name, int access) {
  return open(name, access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
}

static bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The output's descriptor may only write, so the last byte is read through a
// second one, and only once that is shown to hold the very same file.
static bool endsWithinALine(const struct stat& output) {
  if (!S_ISREG(output.st_mode) || output.st_size == 0) return false;
  const int reader = openOutputName(viewer.outputPath, O_RDONLY);
  if (reader < 0) return false;
  struct stat status;
  char lastByte = '\n';
  const bool read = fstat(reader, &status) == 0 && sameFile(status, output) &&
                    pread(reader, &lastByte, 1, output.st_size - 1) == 1;
  close(reader);
  return read && lastByte != '\n';
}

static const char* refuseDescriptor(int descriptor, const char* why) {
  close(descriptor);
  return why;
}

// Gives the refusal's text, or null with the output open; startLine when
// the output ends within a line that the print must not continue.
static const char* openOutputDescriptor(bool append, int* opened, bool* startLine) {
  const int descriptor =
      openOutputName(viewer.outputPath, O_WRONLY | O_CREAT | (append ? O_APPEND : 0));
  if (descriptor < 0) return kCouldntWrite;
  struct stat output, viewed;
  FileFacts kind;
  if (fstat(descriptor, &output) != 0 || fstat(fileno(viewer.file), &viewed) != 0 ||
      !statCall()(descriptor, &kind))
    return refuseDescriptor(descriptor, kCouldntWrite);
  if (sameFile(output, viewed) || isUnderShownName(kind.identity))
    return refuseDescriptor(descriptor, kViewedFile);
  // A dump written into a disk or partition would overwrite what it holds.
  // Terminals, FIFOs and sockets only pass the bytes on.
  if (kind.blockDevice) return refuseDescriptor(descriptor, kCouldntWrite);
  // Only a regular file can be emptied; a device or FIFO has nothing to keep.
  if (!append && S_ISREG(output.st_mode) && ftruncate(descriptor, 0) != 0)
    return refuseDescriptor(descriptor, kCouldntWrite);
  // The descriptor stays non-blocking: a write that finds no room waits
  // in writeOutput, for a bounded time, instead of in the system for ever.
  *startLine = append && endsWithinALine(output);
  *opened = descriptor;
  return nullptr;
}

// After a write that took nothing: whether to try again. A full FIFO or
// terminal is waited on until its reader takes bytes, a bounded time.
static bool mayWriteAgain(PrintOutput* output) {
  if (errno == EINTR) return true;
  if (errno == EAGAIN || errno == EWOULDBLOCK)
    return waitCall()(output->descriptor, kOutputStallMilliseconds) > 0;
  output->brokenPipe = errno == EPIPE;
  return false;
}

static int closeDescriptor(int descriptor) { return close(descriptor); }

// The default SIGPIPE ends the process, and the host's disposition is not
// the print's to change: while the print writes, the signal is held back in
// this thread, so a reader that goes away shows as a failed write.
static sigset_t brokenPipeOnly() {
  sigset_t brokenPipe;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  return brokenPipe;
}

static void holdBrokenPipe(PrintOutput* output) {
  const sigset_t brokenPipe = brokenPipeOnly();
  pthread_sigmask(SIG_BLOCK, &brokenPipe, &output->signalsBefore);
  sigset_t pending;
  sigpending(&pending);
  output->brokenPipePending = sigismember(&pending, SIGPIPE) == 1;
}

// The SIGPIPE the print's own failed write raised is taken before the mask
// is restored, or it would be delivered then. Any other SIGPIPE, sent to the
// host by another thread or process while the print ran, is the host's: it
// stays pending and is delivered as the mask is restored. The system hands
// out the signal raised for this thread before one sent to the process.
static void releaseBrokenPipe(const PrintOutput& output) {
  if (output.brokenPipe && !output.brokenPipePending) {
    const sigset_t brokenPipe = brokenPipeOnly();
    const timespec noWait{0, 0};
    sigtimedwait(&brokenPipe, nullptr, &noWait);
  }
  pthread_sigmask(SIG_SETMASK, &output.signalsBefore, nullptr);
}

#endif

PrintOutput openPrintOutput() {
  PrintOutput output{};
  output.descriptor = -1;
  bool startLine = false;
  // A name that fills its buffer may be the host's cut of a longer one, and
  // the cut name can belong to another, existing file.
  const char* refusal =
      fillsBuffer(viewer.outputPath, kNameLength)
          ? kCouldntWrite
          : openOutputDescriptor(viewer.printMode != kPrintWrite, &output.descriptor, &startLine);
  if (refusal) {
    refuseOutput(refusal);
    return output;
  }
  holdBrokenPipe(&output);
  if (startLine) writeOutput(&output, "\n", 1);
  return output;
}

void writeOutput(PrintOutput* output, const char* bytes, int64_t count) {
  while (count > 0 && !output->failed) {
    const int64_t written = writeCall()(output->descriptor, bytes, count);
    if (written > 0) {
      bytes += written;
      count -= written;
    } else if (written == 0 || !mayWriteAgain(output)) {
      output->failed = true;
    }
  }
}

void closePrintOutput(PrintOutput* output) {
  // Some file systems report a lost write only when the file is closed.
  const bool closeFailed = closeDescriptor(output->descriptor) != 0;
  output->descriptor = -1;
  releaseBrokenPipe(*output);
  if (output->failed || closeFailed) refuseOutput(kCouldntWrite);
}

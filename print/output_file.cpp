#include "print/output_file.h"

#include "state/control_values.h"
#include "state/file_calls.h"
#include "state/file_name.h"
#include "state/viewer_state.h"

#if !defined(_WIN32)
#include <errno.h>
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
  FileFacts named;
  return identifyCall()(viewer.fileName, &named) && sameFileIdentity(named.identity, output);
}

// Every check below is made on the descriptor that was opened, never on the
// name again: another process may point the name elsewhere at any moment,
// and the file the name meant a moment ago is not the one that will be written.

static const char* refuseDescriptor(int descriptor, const char* why) {
  closeCall()(descriptor);
  return why;
}

// The output may be write-only, so the last byte is read through a second
// descriptor, and only once that is shown to hold the very same file.
static bool endsWithinALine(const FileFacts& output) {
  if (!output.regular || output.size == 0) return false;
  const int reader = openCall()(viewer.outputPath, kOpenToRead);
  if (reader < 0) return false;
  FileFacts facts;
  char lastByte = '\n';
  const bool read = statCall()(reader, &facts) &&
                    sameFileIdentity(facts.identity, output.identity) &&
                    readFileAt(reader, output.size - 1, &lastByte, 1).count == 1;
  closeCall()(reader);
  return read && lastByte != '\n';
}

// Gives the refusal's text, or null with the output open; startLine when
// the output ends within a line that the print must not continue.
static const char* openOutputDescriptor(bool append, int* opened, bool* startLine) {
  const int descriptor = openCall()(viewer.outputPath, append ? kOpenToAppend : kOpenToWrite);
  if (descriptor < 0) return kCouldntWrite;
  FileFacts output, viewed;
  if (!statCall()(descriptor, &output) || !statCall()(viewer.fileDescriptor, &viewed))
    return refuseDescriptor(descriptor, kCouldntWrite);
  if (sameFileIdentity(output.identity, viewed.identity) || isUnderShownName(output.identity))
    return refuseDescriptor(descriptor, kViewedFile);
  // A dump written into a disk or partition would overwrite what it holds.
  // Terminals, FIFOs and sockets only pass the bytes on.
  if (output.blockDevice) return refuseDescriptor(descriptor, kCouldntWrite);
  // Only a regular file can be emptied; a device or FIFO has nothing to keep.
  if (!append && output.regular && !truncateCall()(descriptor, 0))
    return refuseDescriptor(descriptor, kCouldntWrite);
  *startLine = append && endsWithinALine(output);
  *opened = descriptor;
  return nullptr;
}

#if defined(_WIN32)

// Only disk files are outputs here: a write a disk refused is not tried again.
static bool mayWriteAgain(PrintOutput*) { return false; }

static void holdBrokenPipe(PrintOutput*) {}
static void releaseBrokenPipe(const PrintOutput&) {}

#else

// After a write that took nothing: whether to try again. A full FIFO or
// terminal is waited on until its reader takes bytes, a bounded time.
static bool mayWriteAgain(PrintOutput* output) {
  if (errno == EINTR) return true;
  if (errno == EAGAIN || errno == EWOULDBLOCK)
    return waitCall()(output->descriptor, kOutputStallMilliseconds) > 0;
  output->brokenPipe = errno == EPIPE;
  return false;
}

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
  const bool closeFailed = closeCall()(output->descriptor) != 0;
  output->descriptor = -1;
  releaseBrokenPipe(*output);
  if (output->failed || closeFailed) refuseOutput(kCouldntWrite);
}

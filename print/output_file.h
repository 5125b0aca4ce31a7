// The print's output file: opened without waiting on anybody, shown to be
// another file than the one viewed before a byte of it changes, written
// without waiting for ever on a reader, and closed with every lost byte
// reported.
#pragma once

#include <cstdint>

#if !defined(_WIN32)
#include <signal.h>
#endif

struct PrintOutput {
  int descriptor;  // -1 when the output was refused
  bool failed;     // a write failed: bytes are missing, and no more are written
#if !defined(_WIN32)
  bool brokenPipe;         // a write failed because the reader went away, which raises SIGPIPE
  sigset_t signalsBefore;  // the printing thread's signal mask before the print
  bool brokenPipePending;  // a SIGPIPE was pending before the print: not the print's to take
#endif
};

// Opens viewer.outputPath, emptied in Write mode and extended on a line of
// its own in Append mode. When the output is refused a box says why and the
// descriptor is -1.
PrintOutput openPrintOutput();

// Hands the bytes to the output, which on Windows turns each line end into
// CR LF. An output that takes nothing for a bounded time has failed, as has
// one that refuses a write; after a failure nothing more is written.
void writeOutput(PrintOutput* output, const char* bytes, int64_t count);

// Closes the output; the box "Couldn't write" when anything written was lost.
void closePrintOutput(PrintOutput* output);

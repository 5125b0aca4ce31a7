// The print's output file: opened without waiting on anybody, shown to be
// another file than the one viewed before a byte of it changes, and closed
// with every lost byte reported.
#pragma once

#include <cstdio>

#if !defined(_WIN32)
#include <signal.h>
#endif

struct PrintOutput {
  FILE* stream;  // null when the output was refused
#if !defined(_WIN32)
  sigset_t signalsBefore;  // the printing thread's signal mask before the print
  bool brokenPipePending;  // a SIGPIPE was pending before the print: not the print's to take
#endif
};

// Opens viewer.outputPath as a text stream, emptied in Write mode and
// extended on a line of its own in Append mode. When the output is refused
// a box says why and the stream is null.
PrintOutput openPrintOutput();

// Closes the stream; the box "Couldn't write" when anything written was lost.
void closePrintOutput(PrintOutput* output);

#include "print/print_run.h"

#include <algorithm>
#include <cstring>

#include "print/dump_writer.h"
#include "print/output_file.h"
#include "state/file_status.h"
#include "state/viewer_state.h"

// What was printed before a read failed stays in the output; the box says
// that the output is not the whole range.
constexpr char kPrintIncomplete[] = "Couldn't read; print incomplete";

void printDump() {
  // Any call to the host may have run other events, so what the dump relies
  // on (a file open, an output that is not it) is made sure of after the
  // last call before the dump; no call to the host comes between here and
  // the dump's end.
  if (!viewingFile()) return;
  PrintOutput output = openPrintOutput();
  if (output.descriptor < 0) return;
  writeOutput(&output, viewer.comment, static_cast<int64_t>(std::strlen(viewer.comment)));
  writeOutput(&output, "\n", 1);

  const bool entireFile = viewer.printRange == kPrintFile;
  int64_t offset = entireFile ? 0 : viewer.position;
  int64_t left =
      std::min<int64_t>(entireFile ? viewedExtent() : viewer.pageSize, viewedExtent() - offset);
  // Whole pages per read, so no row ever spans two chunks.
  const int chunkSize = kPrintChunkSize / viewer.pageSize * viewer.pageSize;
  // The rows read before a failure are printed; the dump stops there. A file
  // cut short while it prints ends before its measured size, and what was
  // printed of it is no more the whole range than after a failed read.
  bool unreadable = false;
  while (!unreadable && left > 0 && !output.failed) {
    const int64_t wanted = std::min<int64_t>(left, chunkSize);
    const FileRead got = readFileAt(viewer.fileDescriptor, offset, viewer.printChunk, wanted);
    writeDumpLines(&output, static_cast<int>(got.count), offset, rowsNeedSwap());
    unreadable = got.failed || got.count < wanted;
    offset += got.count;
    left -= got.count;
  }
  closePrintOutput(&output);
  if (unreadable) reportReadFailure(kPrintIncomplete);
}

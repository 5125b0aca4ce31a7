#include "print/print_run.h"

#include <algorithm>
#include <cstring>

#include "chunks/chunk_locate.h"
#include "chunks/chunk_reader.h"
#include "print/dump_writer.h"
#include "print/listing_print.h"
#include "print/output_file.h"
#include "state/file_status.h"
#include "state/viewer_state.h"

// What was printed before a read failed stays in the output; the box says
// that the output is not the whole range.
constexpr char kPrintIncomplete[] = "Couldn't read; print incomplete";
constexpr char kNoChunkHere[] = "No chunk holds the position in";

// The bytes the dump's range covers: the page, the whole file, or the
// chunk that holds the reading point, its header and what follows its data
// (a pad byte, PNG's CRC) included. False when there is no such chunk.
static bool findDumpRange(int64_t* offset, int64_t* count) {
  switch (viewer.printRange) {
    case kPrintFile:
      *offset = 0;
      *count = viewedExtent();
      return true;
    case kPrintChunk: {
      ChunkSpot spot;
      if (!locateChunks(viewer.readingPoint, &spot) || spot.depth == 0) {
        if (chunkReadFailed())
          reportReadFailure(kCouldNotRead);
        else
          viewer.messageFuncs->info(kNoChunkHere, viewer.fileName);
        return false;
      }
      const Chunk& chunk = innermostChunk(spot);
      *offset = chunk.header;
      *count = std::min(chunk.end, viewedExtent()) - chunk.header;
      return true;
    }
    default:
      *offset = viewer.position;
      *count = std::min<int64_t>(viewer.pageSize, viewedExtent() - viewer.position);
      return true;
  }
}

void printDump() {
  // Any call to the host may have run other events, so what the dump relies
  // on (a file open, an output that is not it) is made sure of after the
  // last call before the dump; no call to the host comes between here and
  // the dump's end.
  if (!viewingFile()) return;
  if (viewer.printRange == kPrintChunkTree) return printChunkTree();
  int64_t offset = 0;
  int64_t left = 0;
  if (!findDumpRange(&offset, &left)) return;
  PrintOutput output = openPrintOutput();
  if (output.descriptor < 0) return;
  writeOutput(&output, viewer.comment, static_cast<int64_t>(std::strlen(viewer.comment)));
  writeOutput(&output, "\n", 1);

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

#include "print/listing_print.h"

#include <cstring>

#include "chunks/chunk_reader.h"
#include "chunks/chunk_text.h"
#include "chunks/chunk_walk.h"
#include "print/output_file.h"
#include "search/file_scan.h"
#include "state/file_status.h"
#include "state/viewer_state.h"

static const char kNoKnownChunks[] = "No known chunks in";
// Lines written so far stay: they are of the file as it was measured, and
// nothing after the change is listed as if it belonged to it.
static const char kFileChanged[] = "File changed while listed; listing incomplete";

// A tree line holds a deep path's indent, an ID and a long name made
// visible, and every problem a chunk can have.
constexpr int kLongestListingLine = 1024;

// Lines gather in printBlock and go to the output a block at a time.
struct Listing {
  PrintOutput output;
  int length;        // bytes of printBlock in use
  bool fileChanged;  // the file is no more the one measured: nothing more is listed
};

// A block goes out only while the file is still the one measured, so a file
// cut short or replaced never adds its lines to the listing of the old one.
static bool flushListing(Listing* listing) {
  if (!listing->fileChanged && fileChangedSinceMeasured()) listing->fileChanged = true;
  if (listing->fileChanged) return false;
  writeOutput(&listing->output, viewer.printBlock, listing->length);
  listing->length = 0;
  return !listing->output.failed;
}

// Room for as many more lines: false when the listing has to end.
static bool makeRoom(Listing* listing, int lines) {
  return listing->length <= kPrintBlockSize - lines * kLongestListingLine || flushListing(listing);
}

static ChunkText lineText(Listing* listing) {
  return ChunkText{viewer.printBlock + listing->length, kLongestListingLine, 0};
}

static void endLine(Listing* listing, const ChunkText& line) {
  listing->length += line.length;
  viewer.printBlock[listing->length++] = '\n';
}

static bool openListing(Listing* listing) {
  listing->length = 0;
  listing->fileChanged = false;
  listing->output = openPrintOutput();
  return listing->output.descriptor >= 0;
}

// The last block, the output closed, and a box for a listing that ended early.
static void closeListing(Listing* listing, bool readFailed) {
  flushListing(listing);
  closePrintOutput(&listing->output);
  if (listing->fileChanged)
    reportReadFailure(kFileChanged);
  else if (readFailed)
    reportReadFailure(kCouldNotRead);
}

// An item of printOnly names an ID as the tree shows it (fmt\x20), or by its
// bytes with the blanks at its end left out (fmt).
static bool itemNamesId(const char* item, int length, const Chunk& chunk) {
  char shown[4 * sizeof chunk.id + 1];
  ChunkText text{shown, sizeof shown, 0};
  putChunkBytes(&text, chunk.id, chunk.idLength);
  if (text.length == length && std::memcmp(shown, item, static_cast<size_t>(length)) == 0)
    return true;
  if (length == 0 || length > chunk.idLength) return false;
  for (int at = 0; at < chunk.idLength; ++at)
    if (chunk.id[at] != (at < length ? static_cast<unsigned char>(item[at]) : ' ')) return false;
  return true;
}

static bool isListedId(const Chunk& chunk) {
  const char* item = viewer.printOnly;
  if (*item == '\0') return true;
  for (;;) {
    const char* comma = std::strchr(item, ',');
    const int length = static_cast<int>(comma ? comma - item : std::strlen(item));
    if (itemNamesId(item, length, chunk)) return true;
    if (!comma) return false;
    item = comma + 1;
  }
}

static void putTreeLine(Listing* listing, const Chunk& chunk, int depth) {
  ChunkText line = lineText(listing);
  putChunkTreeLine(&line, chunk, depth);
  endLine(listing, line);
}

void printChunkTree() {
  if (!startChunkWalk()) {
    if (chunkReadFailed())
      reportReadFailure(kCouldNotRead);
    else
      viewer.messageFuncs->info(kNoKnownChunks, viewer.fileName);
    return;
  }
  Listing listing;
  if (!openListing(&listing)) return;
  bool problems = false;
  int shownLevels = 0;  // the levels of the walk's path already listed
  int depth = 0;
  while (const Chunk* chunk = walkToNextChunk(&depth)) {
    if (shownLevels > depth) shownLevels = depth;
    if (!isListedId(*chunk)) continue;
    // A problem may be the file cut short under the walk: it is checked
    // before the line can say so.
    if (chunk->problems && fileChangedSinceMeasured()) {
      listing.fileChanged = true;
      break;
    }
    if (!makeRoom(&listing, depth + 1)) break;
    // A chunk listed alone keeps the chunks that hold it, so its depth reads.
    for (; shownLevels < depth; ++shownLevels)
      putTreeLine(&listing, walkedChunkAt(shownLevels), shownLevels);
    putTreeLine(&listing, *chunk, depth);
    shownLevels = depth + 1;
    problems |= chunk->problems != 0;
  }
  closeListing(&listing, chunkReadFailed());
  if (problems && !listing.fileChanged && !listing.output.failed)
    viewer.messageFuncs->info(kChunksWithProblems, viewer.fileName);
}

struct HitListing {
  Listing listing;
  int64_t hits;
  int64_t most;  // hits to list, 0 for all
};

static bool listHit(int64_t offset, void* context) {
  HitListing& hits = *static_cast<HitListing*>(context);
  if (!makeRoom(&hits.listing, 1)) return false;
  ChunkText line = lineText(&hits.listing);
  putChunkNumber(&line, offset);
  endLine(&hits.listing, line);
  return ++hits.hits != hits.most;
}

// A number in printOnly; anything else lists every hit.
static int64_t mostHits() {
  int64_t most = 0;
  for (const char* at = viewer.printOnly; *at; ++at) {
    if (*at < '0' || *at > '9' || most > kLargestViewableFile) return 0;
    most = 10 * most + (*at - '0');
  }
  return most;
}

void printSearchHits(int patternLength) {
  HitListing hits{};
  hits.most = mostHits();
  if (!openListing(&hits.listing)) return;
  const bool read = scanForHits(viewer.fileDescriptor, viewer.position, patternLength,
                                viewedExtent(), listHit, &hits);
  closeListing(&hits.listing, !read);
  if (hits.hits == 0 && read && !hits.listing.fileChanged)
    viewer.messageFuncs->info(kSearchNotFound, nullptr);
}

// The field line and the record keys on a file made of the input, moved
// through its chunks as a user would: at every chunk the walk lists, the line
// at its header, its first data bytes and places the input picks, cut to
// capacities of every size; then the record keys forwards and back, which
// must go where each other says. The file is a real one in memory (memfd),
// opened by the viewer's own opening.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "chunks/chunk_locate.h"
#include "chunks/chunk_reader.h"
#include "chunks/chunk_walk.h"
#include "chunks/field_reader.h"
#include "fuzz/viewed_input.h"
#include "state/viewed_file.h"
#include "state/viewer_state.h"

namespace {

// Far more than this would only make each run slower, not find more.
constexpr int kChunksChecked = 200;
constexpr int kRecordsStepped = 300;

void fail(const char* what, int64_t at, int64_t got, int64_t expected) {
  std::fprintf(stderr, "%s at %lld: gives %lld, expected %lld\n", what, static_cast<long long>(at),
               static_cast<long long>(got), static_cast<long long>(expected));
  std::abort();
}

void checkLine(int64_t offset, int capacity) {
  static char text[600];
  std::memset(text, 'X', sizeof text);
  formatFieldLine(offset, text, capacity);
  const size_t length = strnlen(text, sizeof text);
  if (length >= static_cast<size_t>(capacity))
    fail("line past its capacity", offset, length, capacity);
  if (text[capacity] != 'X' && capacity + 1 < static_cast<int>(sizeof text))
    fail("written past the capacity", offset, capacity, capacity);
}

// From offset, the record keys forwards then back: each next is after the
// one before, inside the chunk, and the previous of each is the one before.
void stepRecords(int64_t offset, const Chunk& chunk) {
  static int64_t starts[kRecordsStepped];
  int count = 0;
  for (int64_t at = nextRecordTarget(offset); at != kNoChunkTarget && count < kRecordsStepped;
       at = nextRecordTarget(at)) {
    const int64_t before = count > 0 ? starts[count - 1] : offset;
    if (at <= before || at >= chunk.dataEnd) fail("next record", before, at, chunk.dataEnd);
    starts[count++] = at;
  }
  for (int i = count - 1; i > 0; --i) {
    const int64_t previous = previousRecordTarget(starts[i]);
    if (previous != starts[i - 1]) fail("previous record", starts[i], previous, starts[i - 1]);
    // From inside a record, back to its own first byte.
    if (i + 1 < count && starts[i] + 1 < starts[i + 1] &&
        previousRecordTarget(starts[i] + 1) != starts[i])
      fail("previous from inside", starts[i] + 1, previousRecordTarget(starts[i] + 1), starts[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  viewInput(data, size);

  static Chunk chunks[kChunksChecked];
  int count = 0;
  if (startChunkWalk()) {
    int depth;
    for (const Chunk* chunk; count < kChunksChecked && (chunk = walkToNextChunk(&depth));)
      chunks[count++] = *chunk;
  }
  // Places the input picks, from its last bytes, and capacities from 1 up.
  size_t pick = size;
  for (int i = 0; i < count; ++i) {
    const Chunk& chunk = chunks[i];
    const int64_t span = chunk.end - chunk.header;
    for (const int64_t offset : {chunk.header, chunk.header + 4, chunk.dataStart,
                                 chunk.dataStart + 1, chunk.dataEnd - 1, chunk.end - 1}) {
      if (offset < 0 || offset >= viewer.fileSize) continue;
      checkLine(offset, 512);
      checkLine(offset, 1 + static_cast<int>(offset % 40));
    }
    if (pick > 1 && span > 0) {
      pick -= 2;
      checkLine(chunk.header + (data[pick] << 8 | data[pick + 1]) % span, 300);
    }
    if (chunk.dataStart < chunk.dataEnd && chunk.dataStart < viewer.fileSize)
      stepRecords(chunk.dataStart, chunk);
  }
  closeCall()(viewer.fileDescriptor);
  viewer.fileDescriptor = -1;
  return 0;
}

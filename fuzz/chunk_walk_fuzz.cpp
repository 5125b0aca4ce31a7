// The chunk walk and the chunk line on a file made of the input, checked
// against each other: every chunk the walk lists is the innermost chunk at
// its own header, at the depth the walk gives, and the moves between
// siblings and on to the following chunk go where the walk's order says. The file is a real one in
// memory (memfd), opened by the viewer's own opening.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "chunks/chunk_locate.h"
#include "chunks/chunk_reader.h"
#include "chunks/chunk_text.h"
#include "chunks/chunk_walk.h"
#include "fuzz/viewed_input.h"
#include "state/viewed_file.h"
#include "state/viewer_state.h"

namespace {

struct Walked {
  int64_t header;
  int depth;
};

// Checks far more than this would only make each run slower, not find more.
constexpr size_t kChunksChecked = 3000;

void fail(const char* what, int64_t header, int64_t got, int64_t expected) {
  std::fprintf(stderr, "%s at %lld: gives %lld, expected %lld\n", what,
               static_cast<long long>(header), static_cast<long long>(got),
               static_cast<long long>(expected));
  std::abort();
}

// The walk's neighbour at the same depth, looking one way, or none where a
// shallower chunk comes first.
int64_t sibling(const std::vector<Walked>& walked, size_t at, int step) {
  for (size_t i = at + step; i < walked.size(); i += step) {
    if (walked[i].depth < walked[at].depth) return kNoChunkTarget;
    if (walked[i].depth == walked[at].depth) return walked[i].header;
  }
  return kNoChunkTarget;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  viewInput(data, size);

  static std::vector<Walked> walked;
  walked.clear();
  char text[1024];
  bool complete = true;
  if (startChunkWalk()) {
    int depth;
    while (walked.size() < kChunksChecked) {
      const Chunk* chunk = walkToNextChunk(&depth);
      if (!chunk) break;
      if (!walked.empty() && chunk->header <= walked.back().header)
        fail("walk goes back", chunk->header, chunk->header, walked.back().header);
      ChunkText line{text, sizeof text, 0};
      putChunkTreeLine(&line, *chunk, depth);
      walked.push_back({chunk->header, depth});
    }
    complete = walked.size() < kChunksChecked;
  }
  if (chunkReadFailed()) std::abort();
  // Backwards, so that each lookup jumps rather than follows the last.
  for (size_t i = walked.size(); i-- > 0;) {
    ChunkSpot spot;
    if (!locateChunks(walked[i].header, &spot)) std::abort();
    if (spot.depth != walked[i].depth + 1)
      fail("depth", walked[i].header, spot.depth - 1, walked[i].depth);
    if (innermostChunk(spot).header != walked[i].header)
      fail("innermost", walked[i].header, innermostChunk(spot).header, walked[i].header);
    formatChunkSpot(spot, text, sizeof text);
    // As narrow as a row with a long position leaves, where deep paths give up levels.
    formatChunkSpot(spot, text, 80);
    const int64_t next = nextChunkTarget(walked[i].header);
    if (next != sibling(walked, i, 1) && (complete || sibling(walked, i, 1) != kNoChunkTarget))
      fail("next", walked[i].header, next, sibling(walked, i, 1));
    const int64_t following = i + 1 < walked.size() ? walked[i + 1].header : kNoChunkTarget;
    if (followingChunkTarget(walked[i].header) != following && (complete || i + 1 < walked.size()))
      fail("following", walked[i].header, followingChunkTarget(walked[i].header), following);
    const int64_t previous = previousChunkTarget(walked[i].header);
    if (previous != sibling(walked, i, -1))
      fail("previous", walked[i].header, previous, sibling(walked, i, -1));
  }
  closeCall()(viewer.fileDescriptor);
  viewer.fileDescriptor = -1;
  return 0;
}

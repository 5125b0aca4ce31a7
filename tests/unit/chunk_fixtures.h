// Chunked files built from bytes in the tests, and the viewer made to view
// one, as the chunk reader expects after a file is opened.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "chunks/chunk_locate.h"
#include "chunks/chunk_reader.h"
#include "chunks/chunk_text.h"
#include "state/viewed_file.h"
#include "state/viewer_state.h"
#include "tests/chunk_bytes.h"
#include "tests/chunk_tree.h"
#include "tests/test_files.h"

namespace chunk_fixtures {

using namespace std::string_literals;

// The viewer viewing a file of these bytes, opened as the panel opens files,
// with nothing cached from another file.
class ViewedChunks {
 public:
  explicit ViewedChunks(const std::string& bytes, const std::string& fileName = "chunks.bin") {
    setValuesAtLoad(&viewer);
    path_ = testPath(fileName);
    std::ofstream(path_, std::ios::binary) << bytes;
    FileFacts facts;
    viewer.fileDescriptor = openViewedFile(path_.c_str(), &facts);
    viewer.fileSize = facts.size;
    viewer.fileModified = facts.modified;
    forgetChunks();
  }
  ~ViewedChunks() {
    if (viewingFile()) closeCall()(viewer.fileDescriptor);
    viewer.fileDescriptor = -1;
  }
  ViewedChunks(const ViewedChunks&) = delete;
  ViewedChunks& operator=(const ViewedChunks&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The headers the key to the following chunk visits, from the file's start.
inline std::vector<int64_t> followingHeaders() {
  std::vector<int64_t> headers;
  ChunkSpot spot;
  int64_t at = locateChunks(0, &spot) && spot.depth > 0 ? 0 : followingChunkTarget(0);
  for (; at != kNoChunkTarget; at = followingChunkTarget(at)) headers.push_back(at);
  return headers;
}

// Every line of the depth-first walk; "(read failed)" ends it after a failure.
// The key to the following chunk must visit the same headers.
inline std::vector<std::string> walkLines() {
  std::vector<std::string> lines;
  ChunkWalk walk;
  if (!startChunkWalk(&walk)) return lines;
  Chunk chunk;
  int depth;
  char text[512];
  std::vector<int64_t> headers;
  while (nextChunkInWalk(&walk, &chunk, &depth)) {
    formatChunkLine(chunk, depth, text, sizeof text);
    lines.push_back(text);
    headers.push_back(chunk.header);
  }
  if (chunkReadFailed())
    lines.push_back("(read failed)");
  else
    EXPECT_EQ(followingHeaders(), headers) << "the key to the following chunk strays from the walk";
  return lines;
}

// Looks the position up as many times as its walk takes, as keys pressed
// one after another would; the number of lookups it took.
inline int lookUpUntilFound(int64_t position) {
  ChunkSpot spot;
  int lookups = 1;
  while (locateChunks(position, &spot) && spot.walkUnfinished) ++lookups;
  return lookups;
}

// Where a move between chunks goes, pressed again as long as its lookup
// runs out of headers.
inline int64_t moveUntilFound(int64_t (*move)(int64_t), int64_t position) {
  int64_t target = move(position);
  for (int presses = 1; target == kNoChunkTarget && chunkLookupUnfinished(); ++presses) {
    EXPECT_LT(presses, 100000) << "the walk goes on at each lookup";
    if (presses >= 100000) break;
    target = move(position);
  }
  return target;
}

// The chunk line at a position.
inline std::string spotLine(int64_t position) {
  ChunkSpot spot;
  if (!locateChunks(position, &spot)) return chunkReadFailed() ? "(read failed)" : "(none)";
  char text[512];
  formatChunkSpot(spot, text, sizeof text);
  return text;
}

}  // namespace chunk_fixtures

// hexlume chunks: the chunk tree, walked with the viewer's key to the next
// chunk in file order and read back from the chunk line, as a user would list it.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "sim/cli/commands.h"
#include "sim/cli/message_output.h"
#include "sim/cli/printable_text.h"
#include "sim/cli/standard_output.h"

namespace cli {

constexpr int kUnopenedStatus = 2;

// One chunk line taken apart:
//   FORM LWO2 > SURF "Default" > BLOK  -6 of 62 ! 3 bytes left over after it
struct ShownChunk {
  int64_t position = -1;
  int depth = 0;            // chunks on the path
  std::string innermost;    // its ID and detail
  bool atHeader = false;    // the position is in its header
  int64_t headerBytes = 0;  // at the header: how far its data starts beyond the position
  std::string dataSize;
  std::string problem;
};

// The path's separators outside the quotes of a name; a deep path stands
// "(N more)" for the levels it leaves out (a blank in an ID reads \x20).
static int pathDepth(const std::string& path, size_t* lastStart) {
  int depth = 1;
  bool quoted = false;
  *lastStart = 0;
  for (size_t at = 0; at < path.size(); ++at) {
    if (path[at] == '"') quoted = !quoted;
    if (quoted || path.compare(at, 3, " > ") != 0) continue;
    *lastStart = at + 3;
    int elided = 0;
    char after = '\0';
    const bool elision =
        std::sscanf(path.c_str() + at + 3, "(%d more%c", &elided, &after) == 2 && after == ')';
    depth += elision ? elided : 1;
  }
  return depth;
}

// IDs and names show blanks as \x20, so the first two blanks in a row end the path.
static ShownChunk shownChunk(Viewer& viewer) {
  const InfoRowShown row = readChunkLine(viewer);
  ShownChunk shown;
  if (row.position.compare(0, 2, "0x") == 0)
    shown.position = std::strtoll(row.position.c_str() + 2, nullptr, 16);
  const size_t gap = row.chunkLine.find("  ");
  if (gap == std::string::npos) return shown;
  const std::string path = row.chunkLine.substr(0, gap);
  size_t lastStart = 0;
  shown.depth = pathDepth(path, &lastStart);
  shown.innermost = path.substr(lastStart);
  const std::string place = row.chunkLine.substr(gap + 2);
  shown.atHeader = place[0] == '-';
  if (shown.atHeader) shown.headerBytes = std::strtoll(place.c_str() + 1, nullptr, 10);
  const size_t of = place.find(" of ");
  const size_t bang = place.find(" ! ");
  if (of != std::string::npos) shown.dataSize = place.substr(of + 4, bang - (of + 4));
  if (bang != std::string::npos) shown.problem = place.substr(bang + 3);
  return shown;
}

// The chunk line gives the data as the walk takes it; the tree gives the size
// field, which differs where the field was cut off or not believed, and for a
// GLB file, whose length counts its own 12-byte header.
static std::string sizeField(const ShownChunk& chunk, const std::string& id) {
  if (chunk.problem.find("header cut short") != std::string::npos) return "?";
  if (chunk.problem.find("size 0xFFFFFFFF") != std::string::npos) return "4294967295";
  if (chunk.depth == 1 && id == "glTF")
    return std::to_string(std::stoll(chunk.dataSize) + chunk.headerBytes);
  return chunk.dataSize;
}

// "  1004 SURF 120 "Default" ! problem": the ID first, then the size, then
// what the path shows after the ID.
static void printTreeLine(const ShownChunk& chunk) {
  const size_t blank = chunk.innermost.find(' ');
  std::string line(2 * static_cast<size_t>(chunk.depth - 1), ' ');
  const std::string id = chunk.innermost.substr(0, blank);
  line += std::to_string(chunk.position) + " " + id + " " + sizeField(chunk, id);
  if (blank != std::string::npos) line += chunk.innermost.substr(blank);
  if (!chunk.problem.empty()) line += " ! " + chunk.problem;
  std::printf("%s\n", line.c_str());
}

struct ChunksRequest {
  std::string file;
  bool check = false;
};

static ShownChunk press(Viewer& viewer, int key) {
  pressKey(viewer, key);
  return shownChunk(viewer);
}

// The key to the next header in file order lists the tree a chunk a key, as
// find --all lists a hit a key.
static int listChunks(Viewer& viewer, const ChunksRequest& request) {
  paintOnly(chunkLineCells(viewer));
  if (!openFile(viewer, request.file)) return kUnopenedStatus;
  ShownChunk at = shownChunk(viewer);
  if (at.depth == 0) at = press(viewer, '}');
  if (at.depth == 0) {
    relayMessages();
    writeMessage("hexlume chunks: no known chunks in " + printableText(request.file));
    return 1;
  }
  bool problems = false;
  for (int64_t listed = -1; at.position != listed && !std::ferror(stdout);
       at = press(viewer, '}')) {
    printTreeLine(at);
    problems |= !at.problem.empty();
    listed = at.position;
  }
  const bool failed = relayMessages();
  const OutputEnd end = finishTextOutput();
  if (end != OutputEnd::Written) return end == OutputEnd::ReaderGone ? kClosedOutputStatus : 2;
  return failed || (request.check && problems) ? 1 : 0;
}

int runChunks(const Arguments& arguments) {
  ChunksRequest request;
  request.file = viewedFileFrom(arguments, 1);
  request.check = arguments.has("--check");
  if (!requireStandardOutput()) return 2;
  return withViewerOpen(modulePathFrom(arguments),
                        [&request](Viewer& viewer) { return listChunks(viewer, request); });
}

}  // namespace cli

// Chunked files built from bytes in the tests, and the viewer made to view
// one, as the chunk reader expects after a file is opened.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "chunks/chunk_reader.h"
#include "chunks/chunk_text.h"
#include "state/viewed_file.h"
#include "state/viewer_state.h"
#include "tests/test_files.h"

namespace chunk_fixtures {

using namespace std::string_literals;

inline std::string bigEndian(uint32_t value, int bytes) {
  std::string text;
  for (int i = bytes - 1; i >= 0; --i) text += static_cast<char>(value >> (8 * i));
  return text;
}

inline std::string littleEndian(uint32_t value, int bytes) {
  std::string text;
  for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> (8 * i));
  return text;
}

inline std::string padToEven(const std::string& data) {
  return data.size() % 2 ? data + '\0' : data;
}

// An IFF chunk: ID, big-endian 4-byte size, data, pad byte.
inline std::string iff(const std::string& id, const std::string& data) {
  return id + bigEndian(static_cast<uint32_t>(data.size()), 4) + padToEven(data);
}

// A LightWave sub-chunk: ID, big-endian 2-byte size, data, pad byte.
inline std::string sub(const std::string& id, const std::string& data) {
  return id + bigEndian(static_cast<uint32_t>(data.size()), 2) + padToEven(data);
}

// A RIFF chunk: ID, little-endian 4-byte size, data, pad byte.
inline std::string riff(const std::string& id, const std::string& data) {
  return id + littleEndian(static_cast<uint32_t>(data.size()), 4) + padToEven(data);
}

// A NUL-terminated name padded to even length, as LightWave writes its strings.
inline std::string name(const std::string& text) { return padToEven(text + '\0'); }

// A GLB file: the 12-byte header with the whole file's length, then chunks.
inline std::string glb(const std::string& chunks) {
  return "glTF" + littleEndian(2, 4) + littleEndian(static_cast<uint32_t>(12 + chunks.size()), 4) +
         chunks;
}

inline std::string glbChunk(const std::string& type, const std::string& data) {
  return littleEndian(static_cast<uint32_t>(data.size()), 4) + type + data;
}

// The LightWave object of the tests: every kind of container, odd sizes
// among the leaves (TAGS, POLS, ENVL's KEY) and names padded to even length.
inline std::string lwo2Object() {
  const std::string imap =
      sub("IMAP", name("\x80") + sub("CHAN", "COLR") + sub("ENAB", bigEndian(1, 2)));
  const std::string tmap =
      sub("TMAP", sub("CNTR", std::string(14, '\0')) + sub("SIZE", std::string(14, '\1')));
  const std::string surf =
      iff("SURF", name("Default") + name("") + sub("COLR", std::string(14, '\2')) +
                      sub("DIFF", std::string(6, '\3')) + sub("BLOK", imap + tmap));
  return iff("FORM", "LWO2" + iff("TAGS", "Default\0Glass"s) + iff("LAYR", std::string(18, '\0')) +
                         iff("PNTS", std::string(36, '\4')) + iff("BBOX", std::string(24, '\5')) +
                         iff("POLS", "FACE" + std::string(9, '\6')) +
                         iff("PTAG", "SURF" + std::string(4, '\0')) +
                         iff("CLIP", bigEndian(1, 4) + sub("STIL", name("images/wood.png"))) +
                         iff("ENVL", bigEndian(2, 2) + sub("TYPE", bigEndian(0x0400, 2)) +
                                         sub("KEY ", std::string(7, '\0'))) +
                         surf);
}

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

// Every line of the depth-first walk; "(read failed)" ends it after a failure.
inline std::vector<std::string> walkLines() {
  std::vector<std::string> lines;
  ChunkWalk walk;
  if (!startChunkWalk(&walk)) return lines;
  Chunk chunk;
  int depth;
  char text[512];
  while (nextChunkInWalk(&walk, &chunk, &depth)) {
    formatChunkLine(chunk, depth, text, sizeof text);
    lines.push_back(text);
  }
  if (chunkReadFailed()) lines.push_back("(read failed)");
  return lines;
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

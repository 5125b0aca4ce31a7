// The chunk line on a 2 GiB IFF file of 1,000,000 chunks (a sparse file: the
// headers written, the data left as holes). Read against DrawPage/type:0 of
// the same run: after a jump the line must cost no more than a page draw,
// and a step to the next chunk, line included, must leave room for 50,000
// steps a second with a page draw each. On a 9 GiB sparse file of zeros
// behind a FORM header, a jump anywhere, line included, must cost no more
// than 50 page draws. The reader's memory is a counter.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "chunks/chunk_locate.h"
#include "chunks/chunk_reader.h"
#include "chunks/chunk_text.h"
#include "state/viewed_file.h"
#include "state/viewer_state.h"

namespace {

constexpr int64_t kChunkCount = 1000000;
constexpr int64_t kChunkData = 2138;  // 1,000,000 chunks of 2146 bytes: 2 GiB
constexpr int64_t kFirstChunk = 12;

void putBigEndian(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// Written once for every run of the benchmark, removed at exit.
struct SparseForm {
  std::string path;
  int64_t size = kFirstChunk + kChunkCount * (8 + kChunkData);
  SparseForm() {
    const char* folder = std::getenv("TMPDIR");
    path = std::string(folder ? folder : "/tmp") + "/hexlume-chunk-line-bench." +
           std::to_string(getpid()) + ".iff";
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool written = descriptor >= 0 && ftruncate(descriptor, size) == 0;
    unsigned char header[12] = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'B', 'E', 'N', 'C'};
    putBigEndian(header + 4, static_cast<uint32_t>(size - 8));
    written = written && pwrite(descriptor, header, 12, 0) == 12;
    unsigned char chunk[8] = {'D', 'A', 'T', 'A'};
    putBigEndian(chunk + 4, kChunkData);
    for (int64_t i = 0; written && i < kChunkCount; ++i)
      written = pwrite(descriptor, chunk, 8, kFirstChunk + i * (8 + kChunkData)) == 8;
    if (descriptor >= 0) close(descriptor);
    if (!written) path.clear();
  }
  ~SparseForm() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

// 9 GiB of zeros after "FORM", its largest size and "ZERO": hundreds of
// millions of empty chunks, in the FORM and after it at the top level.
struct SparseZeros {
  std::string path;
  SparseZeros() {
    const char* folder = std::getenv("TMPDIR");
    path = std::string(folder ? folder : "/tmp") + "/hexlume-chunk-zeros-bench." +
           std::to_string(getpid()) + ".iff";
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const unsigned char header[12] = {'F',  'O',  'R', 'M', 0xFF, 0xFF,
                                      0xFF, 0xF0, 'Z', 'E', 'R',  'O'};
    const bool written = descriptor >= 0 && ftruncate(descriptor, int64_t{9} << 30) == 0 &&
                         pwrite(descriptor, header, 12, 0) == 12;
    if (descriptor >= 0) close(descriptor);
    if (!written) path.clear();
  }
  ~SparseZeros() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

// The viewer viewing the file, as after it was opened; false when it cannot be.
bool viewSparseFile(benchmark::State& state, const std::string& path) {
  static std::string viewed;
  if (viewingFile() && viewed != path) {
    closeCall()(viewer.fileDescriptor);
    viewer.fileDescriptor = -1;
  }
  if (!viewingFile() && !path.empty()) {
    FileFacts facts{};
    viewer.fileDescriptor = openViewedFile(path.c_str(), &facts);
    viewer.fileSize = facts.size;
    viewer.fileModified = facts.modified;
    viewer.fileIdentity = facts.identity;
    viewed = path;
    forgetChunks();
  }
  if (!viewingFile()) {
    state.SkipWithError("cannot write the sparse file");
    return false;
  }
  state.counters["reader_bytes"] = sizeof viewer.chunkReader;
  return true;
}

bool viewSparseForm(benchmark::State& state) {
  static const SparseForm form;
  return viewSparseFile(state, form.path);
}

void showLine(int64_t position) {
  ChunkSpot spot;
  char line[256];
  locateChunks(position, &spot);
  formatChunkSpot(spot, line, sizeof line);
  benchmark::DoNotOptimize(line);
}

// A jump anywhere, then the line: with the checkpoints of the level built by
// the walk a user's first jumps make.
void chunkLineAfterJump(benchmark::State& state) {
  if (!viewSparseForm(state)) return;
  showLine(viewer.fileSize - 1);
  std::mt19937_64 random(23);
  std::vector<int64_t> positions(4096);
  for (int64_t& position : positions)
    position = static_cast<int64_t>(random() % static_cast<uint64_t>(viewer.fileSize));
  size_t next = 0;
  for (auto _ : state) showLine(positions[next++ % positions.size()]);
  state.SetItemsProcessed(state.iterations());
}

// The key for the next chunk, then the line at its header.
void chunkLineStepNext(benchmark::State& state) {
  if (!viewSparseForm(state)) return;
  int64_t position = kFirstChunk;
  for (auto _ : state) {
    position = nextChunkTarget(position);
    if (position == kNoChunkTarget) position = kFirstChunk;
    showLine(position);
  }
  state.SetItemsProcessed(state.iterations());
}

// The first jump to the end of a file just opened: every header of the level
// is read once, and the checkpoints are made.
void chunkLineFirstJumpToEnd(benchmark::State& state) {
  if (!viewSparseForm(state)) return;
  for (auto _ : state) {
    forgetChunks();
    showLine(viewer.fileSize - 1);
  }
  state.SetItemsProcessed(state.iterations() * kChunkCount);
}

// Jumps anywhere into 9 GiB of zeros, each with its line: every lookup
// stops at its budget of headers, wherever the checkpoints have got.
void chunkLineJumpIntoZeros(benchmark::State& state) {
  static const SparseZeros zeros;
  if (!viewSparseFile(state, zeros.path)) return;
  std::mt19937_64 random(9);
  for (auto _ : state)
    showLine(static_cast<int64_t>(random() % static_cast<uint64_t>(viewer.fileSize)));
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(chunkLineJumpIntoZeros)->Name("ChunkLine/JumpIntoZeros");
BENCHMARK(chunkLineAfterJump)->Name("ChunkLine/AfterJump");
BENCHMARK(chunkLineStepNext)->Name("ChunkLine/StepNext");
BENCHMARK(chunkLineFirstJumpToEnd)
    ->Name("ChunkLine/FirstJumpToEnd")
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

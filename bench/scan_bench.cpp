// Bytes per second of the forward scan for each pattern length, on random
// data and on the all-zero data that defeats naive matchers, next to glibc's
// memmem over the same file read in the same pieces, so they read as ratios.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "search/file_scan.h"
#include "state/viewer_state.h"

namespace {

constexpr size_t kFileSize = size_t{64} << 20;

// A file of random bytes below 0xFF (or zeros) whose last bytes are the
// pattern, which ends in a byte the data lacks, so a scan from the start
// reads all of it.
FILE* makeFile(bool zeros, int patternLength) {
  static unsigned char chunk[1 << 16];
  std::mt19937 random(patternLength);
  FILE* file = std::tmpfile();
  for (size_t written = 0; written < kFileSize; written += sizeof chunk) {
    for (unsigned char& b : chunk) b = zeros ? 0 : static_cast<unsigned char>(random() % 255);
    std::fwrite(chunk, 1, sizeof chunk, file);
  }
  std::fseek(file, -patternLength, SEEK_END);
  std::fwrite(viewer.searchPattern, 1, static_cast<size_t>(patternLength), file);
  std::fflush(file);
  return file;
}

void setPattern(bool zeros, int length) {
  std::mt19937 random(length + 1);
  for (int i = 0; i < length; ++i) {
    viewer.searchPattern[i] = zeros ? 0 : static_cast<unsigned char>(random());
  }
  viewer.searchPattern[length - 1] = zeros ? 1 : 0xFF;
}

// The peer: the same file, the same window, glibc's memmem over each piece.
int64_t findWithMemmem(FILE* file, int length) {
  unsigned char* window = viewer.scanWindow;
  const size_t carried = static_cast<size_t>(length - 1);
  std::fseek(file, 1, SEEK_SET);
  int64_t base = 1;
  size_t valid = 0;
  for (;;) {
    size_t wanted = sizeof viewer.scanWindow - valid;
    size_t got = std::fread(window + valid, 1, wanted, file);
    valid += got;
    void* hit = memmem(window, valid, viewer.searchPattern, static_cast<size_t>(length));
    if (hit) return base + (static_cast<unsigned char*>(hit) - window);
    if (got < wanted) return -1;
    std::memmove(window, window + valid - carried, carried);
    base += static_cast<int64_t>(valid - carried);
    valid = carried;
  }
}

template <bool zeros, bool peer>
void scanFile(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  setPattern(zeros, length);
  FILE* file = makeFile(zeros, length);
  const int64_t expected = static_cast<int64_t>(kFileSize) - length;
  for (auto _ : state) {
    int64_t hit = peer ? findWithMemmem(file, length)
                       : findInFile(fileno(file), 0, length, static_cast<int64_t>(kFileSize));
    if (hit != expected) state.SkipWithError("the scan missed the pattern at the end");
    benchmark::DoNotOptimize(hit);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(kFileSize));
  std::fclose(file);
}

void patternLengths(benchmark::internal::Benchmark* benchmark) {
  for (int length : {1, 4, 13, 64}) benchmark->Arg(length);
  benchmark->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(scanFile<false, false>)->Name("ScanRandom/hexlume")->Apply(patternLengths);
BENCHMARK(scanFile<false, true>)->Name("ScanRandom/memmem")->Apply(patternLengths);
BENCHMARK(scanFile<true, false>)->Name("ScanZeros/hexlume")->Apply(patternLengths);
BENCHMARK(scanFile<true, true>)->Name("ScanZeros/memmem")->Apply(patternLengths);

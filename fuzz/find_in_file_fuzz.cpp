// The file scan against a plain position-by-position comparison, on a file
// made from the input: a head, a long run of one byte (so occurrences can
// straddle the scan's refills wherever they fall), and a tail. The file is a
// real one in memory (memfd), opened by the viewer's own opening, so seeks and
// short reads behave as on disk.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "search/file_scan.h"
#include "state/viewed_file.h"
#include "state/viewer_state.h"

// Left out of the coverage feedback: it is not what is being explored, and
// tracing its comparisons would make every run many times slower.
__attribute__((no_sanitize("coverage"))) static int64_t referenceFind(
    const std::vector<unsigned char>& file, int64_t position, const unsigned char* pattern,
    int patternLength) {
  const int64_t size = static_cast<int64_t>(file.size());
  for (int64_t i = position + 1; i + patternLength <= size; ++i) {
    int same = 0;
    while (same < patternLength && file[static_cast<size_t>(i + same)] == pattern[same]) ++same;
    if (same == patternLength) return i;
  }
  return -1;
}

static void writeAll(int descriptor, const std::vector<unsigned char>& bytes) {
  if (ftruncate(descriptor, 0) != 0) std::abort();
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written =
        pwrite(descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (written <= 0) std::abort();
    done += static_cast<size_t>(written);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Header: pattern length, run length (3 bytes), run byte, position (2
  // bytes), head length; then the pattern, then the head and the tail.
  if (size < 8) return 0;
  const int patternLength = data[0] % kPatternLength + 1;
  const size_t runLength = (data[1] | data[2] << 8 | data[3] << 16) % 600000;
  const unsigned char runByte = data[4];
  const unsigned positionChoice = data[5] | data[6] << 8;
  size_t headLength = data[7];
  data += 8;
  size -= 8;
  if (size < static_cast<size_t>(patternLength)) return 0;
  const unsigned char* pattern = data;
  data += patternLength;
  size -= static_cast<size_t>(patternLength);
  if (headLength > size) headLength = size;

  static std::vector<unsigned char> file;
  file.assign(data, data + headLength);
  file.insert(file.end(), runLength, runByte);
  file.insert(file.end(), data + headLength, data + size);
  // Up to a little past the end: a file can shrink under the viewer.
  const int64_t position = positionChoice % (static_cast<int64_t>(file.size()) + 64);

  static int descriptor = memfd_create("viewed", 0);
  if (descriptor < 0) std::abort();
  writeAll(descriptor, file);
  // Opened and read as the viewer opens and reads a file.
  static char name[32];
  std::snprintf(name, sizeof name, "/proc/self/fd/%d", descriptor);
  FileFacts facts;
  const int viewed = openViewedFile(name, &facts);
  if (viewed < 0 || facts.size != static_cast<int64_t>(file.size())) std::abort();

  std::memcpy(viewer.searchPattern, pattern, static_cast<size_t>(patternLength));
  const int64_t found = findInFile(viewed, position, patternLength, facts.size);
  closeCall()(viewed);
  const int64_t expected = referenceFind(file, position, pattern, patternLength);
  if (found != expected) {
    std::fprintf(stderr,
                 "findInFile: file of %zu bytes (head %zu, run %zu of %02X), position %lld, "
                 "pattern of %d bytes: gives %lld, expected %lld\n",
                 file.size(), headLength, runLength, runByte, static_cast<long long>(position),
                 patternLength, static_cast<long long>(found), static_cast<long long>(expected));
    std::abort();
  }
  return 0;
}

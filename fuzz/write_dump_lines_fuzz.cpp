// The print's dump lines against lines put together field by field with
// snprintf: offsets carried from any start up to the largest viewable file,
// every row width, type, byte order and choice of fields, and chunks of any
// length up to a whole print chunk.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "print/dump_writer.h"
#include "render/value_format.h"
#include "state/viewer_state.h"

static std::string referenceLines(const unsigned char* bytes, int byteCount, int64_t firstOffset,
                                  bool swap) {
  const int format = currentDisplayFormat();
  const int elementSize = ElementSizeTable[format];
  std::string lines;
  for (int start = 0; start < byteCount; start += viewer.columns) {
    const int length = std::min(viewer.columns, byteCount - start);
    char field[80];
    if (viewer.printFields & kPrintPosition) {
      std::snprintf(field, sizeof field, "   %10lld", static_cast<long long>(firstOffset + start));
      lines += field;
    }
    if (viewer.printFields & kPrintBuffer) {
      unsigned char row[kMaxColumns];
      std::memcpy(row, bytes + start, static_cast<size_t>(length));
      if (swap) {
        for (int at = 0; at + elementSize <= length; at += elementSize)
          std::reverse(row + at, row + at + elementSize);
      }
      char values[64];
      formatValues(row, values, length, format);
      lines += "   " + std::string(values, static_cast<size_t>(3 * viewer.columns));
    }
    if (viewer.printFields & kPrintPrintable) {
      lines += "   ";
      for (int i = 0; i < length; ++i) {
        const unsigned char byte = bytes[start + i];
        lines += byte >= 32 && byte <= 126 ? static_cast<char>(byte) : ' ';
      }
    }
    lines += '\n';
  }
  return lines;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Header: columns, type with Unsigned and swap, fields, first offset (5
  // bytes), byte count (17 bits and a shift); the rest, repeated, are the
  // chunk's bytes.
  if (size < 12) return 0;
  viewer.columns = data[0] % kMaxColumns + 1;
  viewer.dataType = data[1] % 5;
  viewer.unsignedInts = (data[1] >> 3) & 1;
  const bool swap = (data[1] >> 4) & 1;
  viewer.printFields = data[2] & 7;
  uint64_t offsetChoice = 0;
  for (int i = 0; i < 5; ++i) offsetChoice = offsetChoice << 8 | data[3 + i];
  // Shifted down by a chosen amount, so that short chunks are as common as long ones.
  const int byteCount = static_cast<int>(
      ((data[8] | data[9] << 8 | (data[10] & 1) << 16) >> (data[10] >> 4)) % (kPrintChunkSize + 1));
  // The last byte of the largest viewable file lies at 9999999998.
  const int64_t firstOffset = static_cast<int64_t>(
      offsetChoice % static_cast<uint64_t>(kLargestViewableFile - byteCount + 1));
  data += 11;
  size -= 11;
  for (int i = 0; i < byteCount; ++i) viewer.printChunk[i] = data[static_cast<size_t>(i) % size];

  static unsigned char chunk[kPrintChunkSize];
  std::memcpy(chunk, viewer.printChunk, static_cast<size_t>(byteCount));
  const std::string expected = referenceLines(chunk, byteCount, firstOffset, swap);

  // One file in memory for every input, emptied each time, takes what the writer hands the output.
  static const int outputFile = memfd_create("dump", 0);
  if (ftruncate(outputFile, 0) != 0 || lseek(outputFile, 0, SEEK_SET) != 0) std::abort();
  PrintOutput out{};
  out.descriptor = outputFile;
  writeDumpLines(&out, byteCount, firstOffset, swap);
  std::string writtenText(static_cast<size_t>(lseek(outputFile, 0, SEEK_CUR)), '\0');
  if (out.failed || pread(outputFile, &writtenText[0], writtenText.size(), 0) !=
                        static_cast<ssize_t>(writtenText.size()))
    std::abort();
  const char* written = writtenText.data();
  const size_t writtenLength = writtenText.size();
  const bool same =
      expected.size() == writtenLength && std::memcmp(expected.data(), written, writtenLength) == 0;
  const bool chunkKept = std::memcmp(chunk, viewer.printChunk, static_cast<size_t>(byteCount)) == 0;
  if (!same || !chunkKept) {
    size_t at = 0;
    while (at < writtenLength && at < expected.size() && written[at] == expected[at]) ++at;
    const size_t lineStart = expected.rfind('\n', at == 0 ? 0 : at - 1);
    std::fprintf(stderr,
                 "writeDumpLines: columns %d, type %d, unsigned %d, swap %d, fields %d, %d bytes "
                 "from %lld\n  first difference at %zu (%zu written, %zu expected)%s\n"
                 "  written  [%.80s]\n  expected [%.80s]\n",
                 viewer.columns, viewer.dataType, viewer.unsignedInts, swap, viewer.printFields,
                 byteCount, static_cast<long long>(firstOffset), at, writtenLength, expected.size(),
                 chunkKept ? "" : "; the chunk's bytes changed",
                 written + (lineStart == std::string::npos ? 0 : lineStart + 1),
                 expected.c_str() + (lineStart == std::string::npos ? 0 : lineStart + 1));
    std::abort();
  }
  return 0;
}

#include "search/file_scan.h"

#include <algorithm>
#include <cstring>

#include "state/viewed_file.h"
#include "state/viewer_state.h"

// How common a byte tends to be in the files people view: zero runs and 0xFF
// padding first, then text, then small numbers. The scan hunts for the pattern
// byte that scores lowest, so that memchr can skip most of the file.
static int byteCommonness(unsigned char c) {
  if (c == 0x00) return 7;
  if (c == 0xFF) return 6;
  if (c == ' ' || c == '\n' || (c >= 'a' && c <= 'z')) return 5;
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '\r' || c == '\t') return 4;
  if (c < 0x20) return 3;
  if (c < 0x7F) return 2;
  return 1;
}

// The pattern prepared for the two-way comparison (Crochemore and Perrin),
// which never looks at a file byte more than twice, so no file content can
// make the scan slow, plus the rare byte that lets memchr jump ahead.
struct Needle {
  const unsigned char* bytes;
  int length;
  int critical;  // the right half starts at critical + 1
  int period;
  bool periodic;  // the left half repeats with period: matches can overlap
  int rareIndex;
};

// Start (minus one) of the maximal suffix under the byte order, or under the
// reversed order when reversed is set; its period goes to *period.
static int findMaximalSuffix(const unsigned char* x, int m, bool reversed, int* period) {
  int start = -1;
  int j = 0;
  int k = 1;
  *period = 1;
  while (j + k < m) {
    unsigned char a = x[j + k];
    unsigned char b = x[start + k];
    if (a == b) {
      if (k != *period) {
        ++k;
      } else {
        j += *period;
        k = 1;
      }
    } else if ((a < b) != reversed) {
      j += k;
      k = 1;
      *period = j - start;
    } else {
      start = j;
      j = start + 1;
      k = *period = 1;
    }
  }
  return start;
}

static Needle prepareNeedle(const unsigned char* bytes, int length) {
  Needle needle{};
  needle.bytes = bytes;
  needle.length = length;
  int period = 1;
  int reversedPeriod = 1;
  int critical = findMaximalSuffix(bytes, length, false, &period);
  int reversedCritical = findMaximalSuffix(bytes, length, true, &reversedPeriod);
  if (reversedCritical > critical) {
    critical = reversedCritical;
    period = reversedPeriod;
  }
  needle.critical = critical;
  needle.periodic = std::memcmp(bytes, bytes + period, static_cast<size_t>(critical + 1)) == 0;
  int leftLength = critical + 1;
  int rightLength = length - critical - 1;
  needle.period =
      needle.periodic ? period : (leftLength > rightLength ? leftLength : rightLength) + 1;
  for (int i = 1; i < length; ++i) {
    if (byteCommonness(bytes[i]) <= byteCommonness(bytes[needle.rareIndex])) needle.rareIndex = i;
  }
  return needle;
}

// First start j with j + length <= count at which data holds the needle, or -1.
static int64_t findInBlock(const unsigned char* data, int64_t count, const Needle& needle) {
  const unsigned char* x = needle.bytes;
  const int m = needle.length;
  const int rare = needle.rareIndex;
  const int64_t lastStart = count - m;
  int64_t j = 0;
  int memory = -1;  // periodic case: x[0..memory] is known to lie at j already
  while (j <= lastStart) {
    if (memory < 0 && data[j + rare] != x[rare]) {
      const unsigned char* from = data + j + rare + 1;
      const void* hit = std::memchr(from, x[rare], static_cast<size_t>(lastStart - j));
      if (!hit) return -1;
      j = static_cast<const unsigned char*>(hit) - data - rare;
    }
    int i = (needle.critical > memory ? needle.critical : memory) + 1;
    while (i < m && x[i] == data[j + i]) ++i;
    if (i < m) {
      j += i - needle.critical;
      memory = -1;
      continue;
    }
    int lowest = needle.periodic ? memory : -1;
    i = needle.critical;
    while (i > lowest && x[i] == data[j + i]) --i;
    if (i <= lowest) return j;
    j += needle.period;
    if (needle.periodic) memory = m - needle.period - 1;
  }
  return -1;
}

// Above the longest pattern, so that a window always holds more than what it carries.
constexpr size_t kFirstWindow = 1024;
static_assert(kFirstWindow > kPatternLength);

bool scanForHits(int descriptor, int64_t position, int patternLength, int64_t end, HitVisit visit,
                 void* context) {
  if (patternLength < 1 || patternLength > kPatternLength) return true;
  const Needle needle = prepareNeedle(viewer.searchPattern, patternLength);
  unsigned char* window = viewer.scanWindow;
  // Hits often lie close together (a user stepping through them one by one),
  // so the first read is small; each refill doubles the window up to its
  // whole size, where a long scan runs at the speed of memory.
  size_t windowSize = kFirstWindow;
  // The last length - 1 bytes of a window start every occurrence that
  // straddles into the next read, so they move to the front before it.
  const size_t carried = static_cast<size_t>(patternLength - 1);
  int64_t base = position + 1;
  size_t valid = 0;
  for (;;) {
    const int64_t unread = std::max<int64_t>(end - base - static_cast<int64_t>(valid), 0);
    const int64_t wanted = std::min(static_cast<int64_t>(windowSize - valid), unread);
    const FileRead got =
        readFileAt(descriptor, base + static_cast<int64_t>(valid), window + valid, wanted);
    valid += static_cast<size_t>(got.count);
    // Every start up to the last one the window holds whole is tested once;
    // the carried bytes start only those it could not test.
    for (int64_t from = 0;;) {
      const int64_t hit = findInBlock(window + from, static_cast<int64_t>(valid) - from, needle);
      if (hit < 0) break;
      if (!visit(base + from + hit, context)) return true;
      from += hit + 1;
    }
    if (got.failed) return false;
    if (got.count < wanted || wanted == unread) return true;
    std::memmove(window, window + valid - carried, carried);
    base += static_cast<int64_t>(valid - carried);
    valid = carried;
    windowSize = std::min(2 * windowSize, sizeof viewer.scanWindow);
  }
}

static bool keepFirstHit(int64_t offset, void* context) {
  *static_cast<int64_t*>(context) = offset;
  return false;
}

int64_t findInFile(int descriptor, int64_t position, int patternLength, int64_t end) {
  int64_t first = kNoOccurrence;
  if (!scanForHits(descriptor, position, patternLength, end, keepFirstHit, &first) &&
      first == kNoOccurrence)
    return kScanReadFailed;
  return first;
}

#include "search/file_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "state/viewed_file.h"
#include "state/viewer_state.h"
#include "tests/test_files.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int64_t kWindow = sizeof viewer.scanWindow;

// The plain byte-by-byte test at every position from position + 1.
int64_t referenceFind(const Bytes& data, int64_t position, const Bytes& pattern) {
  const int64_t size = static_cast<int64_t>(data.size());
  const int64_t length = static_cast<int64_t>(pattern.size());
  for (int64_t at = position + 1; at + length <= size; ++at) {
    if (std::memcmp(data.data() + at, pattern.data(), pattern.size()) == 0) return at;
  }
  return -1;
}

// A file of the given bytes in the test's temporary folder, opened for the scan.
class ScanFile {
 public:
  explicit ScanFile(const Bytes& data)
      : path_(testPath("file_scan_" + std::to_string(count_++) + ".bin")),
        size_(static_cast<int64_t>(data.size())) {
    std::FILE* out = std::fopen(path_.c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), out);
    std::fclose(out);
    FileFacts facts;
    file_ = openViewedFile(path_.c_str(), &facts);
  }
  ~ScanFile() {
    closeCall()(file_);
    std::remove(path_.c_str());
  }
  ScanFile(const ScanFile&) = delete;
  ScanFile& operator=(const ScanFile&) = delete;

  int64_t find(int64_t position, const Bytes& pattern) {
    return findBefore(position, pattern, size_);
  }

  // As find, for a file taken to end at `end` whatever it holds past it.
  int64_t findBefore(int64_t position, const Bytes& pattern, int64_t end) {
    std::memcpy(viewer.searchPattern, pattern.data(), pattern.size());
    return findInFile(file_, position, static_cast<int>(pattern.size()), end);
  }

 private:
  static inline int count_ = 0;
  std::string path_;
  int64_t size_;
  int file_;
};

Bytes randomBytes(std::mt19937& random, size_t count, int alphabet) {
  Bytes bytes(count);
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(random() % alphabet);
  return bytes;
}

// Patterns that make a naive or a shift-table scan stumble: runs, periods,
// one odd byte at either end, and pieces of the data itself.
Bytes trickyPattern(std::mt19937& random, const Bytes& data, int length, int alphabet) {
  Bytes pattern(static_cast<size_t>(length));
  switch (random() % 5) {
    case 0:
      pattern = randomBytes(random, pattern.size(), alphabet);
      break;
    case 1: {
      int period = 1 + static_cast<int>(random() % 4);
      Bytes unit = randomBytes(random, static_cast<size_t>(period), alphabet);
      for (int i = 0; i < length; ++i) pattern[i] = unit[static_cast<size_t>(i % period)];
      break;
    }
    case 2:
      pattern.assign(pattern.size(), 0);
      pattern.back() = 1;
      break;
    case 3:
      pattern.assign(pattern.size(), 0);
      pattern.front() = 1;
      break;
    default:
      if (data.size() >= pattern.size()) {
        size_t at = random() % (data.size() - pattern.size() + 1);
        std::memcpy(pattern.data(), data.data() + at, pattern.size());
      }
      break;
  }
  return pattern;
}

TEST(FileScan, MatchesThePlainTestOnRandomFilesAndPatterns) {
  std::mt19937 random(20261214);
  for (int round = 0; round < 600; ++round) {
    const int alphabet = round % 3 == 0 ? 256 : 2 + round % 3;
    Bytes data = randomBytes(random, random() % 4000, alphabet);
    if (round % 4 == 1) std::fill(data.begin(), data.end(), 0);
    const int length = 1 + static_cast<int>(random() % kPatternLength);
    Bytes pattern = trickyPattern(random, data, length, alphabet);
    ScanFile file(data);
    int64_t position = data.empty() ? 0 : static_cast<int64_t>(random() % data.size());
    ASSERT_EQ(file.find(position, pattern), referenceFind(data, position, pattern))
        << "round " << round << " size " << data.size() << " length " << length;
  }
}

// Every occurrence in turn, as repeated searches visit them, over files of
// several windows with occurrences laid across each window's end.
TEST(FileScan, StepsThroughEveryOccurrenceAcrossWindowEnds) {
  std::mt19937 random(7);
  for (int length : {1, 2, 4, 13, 63, 64}) {
    Bytes data = randomBytes(random, static_cast<size_t>(3 * kWindow + 1000), 256);
    Bytes pattern = randomBytes(random, static_cast<size_t>(length), 256);
    // The windows after the first start length - 1 bytes before the end of the one before.
    int64_t windowEnd = 1 + kWindow;
    for (int window = 0; window < 3; ++window) {
      for (int64_t back = 1; back <= length; back += length > 8 ? length / 4 : 1) {
        int64_t at = windowEnd - back;
        std::memcpy(data.data() + at, pattern.data(), pattern.size());
      }
      windowEnd += kWindow - (length - 1);
    }
    std::memcpy(data.data() + data.size() - pattern.size(), pattern.data(), pattern.size());
    ScanFile file(data);
    int64_t position = 0;
    int found = 0;
    for (;;) {
      int64_t expected = referenceFind(data, position, pattern);
      ASSERT_EQ(file.find(position, pattern), expected) << "length " << length;
      if (expected < 0) break;
      position = expected;
      ++found;
    }
    EXPECT_GT(found, 3) << "length " << length;
  }
}

// Where the reads of a scan from position 0 end: the first fills 1 KiB of the
// window from offset 1; each refill keeps length - 1 bytes and fills the
// window again, which doubles until it is whole. Two reads of the whole window
// are included.
std::vector<int64_t> readEnds(int length) {
  std::vector<int64_t> ends;
  int64_t end = 1;
  int64_t kept = 0;
  for (int64_t size = 1024, whole = 0; whole < 2; size = std::min(2 * size, kWindow)) {
    end += size - kept;
    ends.push_back(end);
    kept = length - 1;
    whole += size == kWindow;
  }
  return ends;
}

TEST(FileScan, FindsAnOccurrenceStraddlingEachReadEnd) {
  std::mt19937 random(5);
  for (int length : {2, 3, 13, 64}) {
    Bytes pattern = randomBytes(random, static_cast<size_t>(length), 256);
    for (unsigned char& b : pattern) b = static_cast<unsigned char>(250 + b % 6);
    for (int64_t readEnd : readEnds(length)) {
      // The file goes on past the read, so that the read is a full one.
      const Bytes background = randomBytes(random, static_cast<size_t>(readEnd + 100), 250);
      for (int back : {1, length / 2, length - 1}) {
        if (back < 1) continue;
        Bytes data = background;
        int64_t at = readEnd - back;
        std::memcpy(data.data() + at, pattern.data(), pattern.size());
        ScanFile file(data);
        EXPECT_EQ(file.find(0, pattern), at)
            << "length " << length << " read end " << readEnd << " back " << back;
      }
    }
  }
}

TEST(FileScan, OccurrenceEndingAtTheLastByteIsFoundOneByteShortIsNot) {
  std::mt19937 random(11);
  for (int length : {1, 5, 64}) {
    Bytes data = randomBytes(random, static_cast<size_t>(kWindow + 500), 251);
    Bytes pattern(static_cast<size_t>(length), 0xFE);  // 0xFE never occurs in the data
    std::memcpy(data.data() + data.size() - length, pattern.data(), pattern.size());
    ScanFile whole(data);
    EXPECT_EQ(whole.find(0, pattern), static_cast<int64_t>(data.size()) - length);
    data.pop_back();
    ScanFile shortened(data);
    EXPECT_EQ(shortened.find(0, pattern), -1) << "length " << length;
  }
}

// The viewer scans no further than the size it measured, even where the
// file holds more (it grew since, or reports less than it holds).
TEST(FileScan, OccurrenceMustEndAtOrBeforeTheGivenEnd) {
  std::mt19937 random(5);
  Bytes data = randomBytes(random, static_cast<size_t>(3 * kWindow), 251);
  const Bytes pattern(8, 0xFE);  // 0xFE never occurs in the data
  const int64_t at = 2 * kWindow + 100;
  std::memcpy(data.data() + at, pattern.data(), pattern.size());
  ScanFile file(data);
  struct Case {
    int64_t end;
    int64_t expected;
  };
  for (const Case& c : {Case{at + 8, at}, Case{at + 7, -1}, Case{at, -1}, Case{0, -1},
                        Case{3 * kWindow + 5000, at}})
    EXPECT_EQ(file.findBefore(0, pattern, c.end), c.expected) << "end " << c.end;
  EXPECT_EQ(file.findBefore(at + 10, pattern, at + 8), -1) << "a position past the end";
}

TEST(FileScan, StartsOneByteAfterThePosition) {
  const Bytes data = {'a', 'a', 'a', 'a'};
  const Bytes pair = {'a', 'a'};
  ScanFile file(data);
  EXPECT_EQ(file.find(0, pair), 1);
  EXPECT_EQ(file.find(1, pair), 2);
  EXPECT_EQ(file.find(2, pair), -1);
  EXPECT_EQ(file.find(3, pair), -1);
}

TEST(FileScan, AdversarialZeroFileWithLateOneIsScannedToTheEnd) {
  Bytes data(static_cast<size_t>(2 * kWindow + 77), 0);
  Bytes pattern(64, 0);
  pattern.back() = 1;
  ScanFile none(data);
  EXPECT_EQ(none.find(0, pattern), -1);
  data.back() = 1;
  ScanFile last(data);
  EXPECT_EQ(last.find(0, pattern), static_cast<int64_t>(data.size()) - 64);
}

}  // namespace

#include "state/file_date.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "state/viewed_file.h"
#include "tests/test_files.h"

namespace {

// Whether a text has the date display's form: "05 Mar 07 14:22:01".
bool isDateText(const std::string& text) {
  static const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  if (text.size() != 18) return false;
  const std::string digits = text.substr(0, 2) + text.substr(7, 2) + text.substr(10, 2) +
                             text.substr(13, 2) + text.substr(16, 2);
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return text[2] == ' ' && text[6] == ' ' && text[9] == ' ' && text[12] == ':' && text[15] == ':' &&
         months.find(text.substr(3, 3)) % 3 == 0 &&
         months.find(text.substr(3, 3)) != std::string::npos;
}

}  // namespace

TEST(FileDate, ShowsDayMonthYearAndTwentyFourHourTime) {
  char text[24];
  formatFileDate(localTime(2007, 3, 5, 14, 22, 1), text, sizeof text);
  EXPECT_STREQ(text, "05 Mar 07 14:22:01");
}

TEST(FileDate, IgnoresTheProcessLocale) {
  const std::time_t stamp = localTime(2025, 12, 24, 23, 0, 0);
  const char* german = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252"})
    if ((german = std::setlocale(LC_ALL, name)) != nullptr) break;
  if (!german) GTEST_SKIP() << "no German locale on this machine";
  char text[24];
  formatFileDate(stamp, text, sizeof text);
  std::setlocale(LC_ALL, "C");
  EXPECT_STREQ(text, "24 Dec 25 23:00:00");
}

TEST(FileDate, TimesBefore1970AndFarAheadShowTheirTrueDate) {
  auto expectShown = [](const ShownDate& date) {
    char text[24];
    formatFileDate(momentOf(date), text, sizeof text);
    EXPECT_STREQ(text, date.shown) << date.year;
  };
  for (const ShownDate& date : kShownDates) expectShown(date);
  // Beyond what ext4 stores, but not beyond what a time can say.
  expectShown({3000, 12, 31, 23, 59, 59, "31 Dec 00 23:59:59"});
  expectShown({3001, 1, 1, 0, 0, 0, "01 Jan 01 00:00:00"});
}

// The farthest times a file system can hold: each gives a date or the empty
// fallback, never a wrong form (the sanitizer build also sees no overflow).
TEST(FileDate, EveryTimeGivesADateOrTheEmptyFallback) {
  const int64_t times[] = {INT64_MIN,
                           INT64_MIN + 1,
                           -INT64_C(11644473601),  // the second before 1601
                           -INT64_C(11644473600),
                           INT32_MIN,
                           -1,
                           INT32_MAX,
                           INT64_C(32535215999),  // the last second the C runtime on Windows takes
                           INT64_C(32535216000),
                           INT64_C(910692730085),       // the last second of a file time
                           INT64_C(67768036191676799),  // the last second of year 2147485547
                           INT64_C(67768036191676800),
                           INT64_MAX};
  for (int64_t time : times) {
    char text[24] = "unchanged";
    formatFileDate(static_cast<time_t>(time), text, sizeof text);
    EXPECT_TRUE(text[0] == '\0' || isDateText(text)) << time << ": " << text;
  }
}

#if !defined(_WIN32)
// Adding 1900 to the C library's year overflows in the last year it holds.
TEST(FileDate, TheLastSecondOfYear2147485547ShowsYear47) {
  const time_t last = static_cast<time_t>(INT64_C(67768036191676799));
  tm local;
  if (!localtime_r(&last, &local)) GTEST_SKIP() << "this time zone ends before that second";
  char text[24];
  formatFileDate(last, text, sizeof text);
  EXPECT_EQ(std::string(text).substr(7, 2), "47");
}
#endif

TEST(FileDate, ModifiedTimeBefore1970IsReadFromTheOpenFile) {
  const std::string path = testPath("dated");
  std::fclose(std::fopen(path.c_str(), "wb"));
  const std::time_t stamp = localTime(1960, 6, 15, 12, 0, 0);
  setModified(path, stamp);
  FileFacts facts{};
  const int file = openViewedFile(path.c_str(), &facts);
  ASSERT_GE(file, 0);
  EXPECT_EQ(facts.modified, stamp);
  facts.modified = 0;
  EXPECT_TRUE(measureFile(file, &facts));
  closeCall()(file);
  EXPECT_EQ(facts.modified, stamp);
}

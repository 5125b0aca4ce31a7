#include "state/viewed_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <ctime>
#include <string>

#include "tests/test_files.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string temporaryPath(const char* name) { return testPath(name); }

std::string writeFile(const char* name, const std::string& bytes) {
  std::string path = temporaryPath(name);
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

}  // namespace

TEST(ViewedFile, OpensRegularFileWithSizeFromTheHandle) {
  std::string path = writeFile("regular", std::string(1000, 'x'));
  FileFacts facts{};
  FILE* file = openViewedFile(path.c_str(), &facts);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(facts.size, 1000);
  seekFile(file, 998);
  char tail[4] = {};
  EXPECT_EQ(std::fread(tail, 1, sizeof tail, file), 2u);
  std::fclose(file);
}

TEST(ViewedFile, RefusesMissingNamesAndFolders) {
  FileFacts facts{};
  EXPECT_EQ(openViewedFile(temporaryPath("does-not-exist").c_str(), &facts), nullptr);
  EXPECT_EQ(openViewedFile(::testing::TempDir().c_str(), &facts), nullptr);
}

TEST(ViewedFile, RefusesFifoWithoutWaitingForAWriter) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no FIFOs in its file system";
#else
  std::string path = temporaryPath("fifo");
  unlink(path.c_str());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  FileFacts facts{};
  EXPECT_EQ(openViewedFile(path.c_str(), &facts), nullptr);
  unlink(path.c_str());
#endif
}

TEST(ViewedFile, RefusesCharacterDevice) {
#if defined(_WIN32)
  const char* device = "NUL";
#else
  const char* device = "/dev/null";
#endif
  FileFacts facts{};
  EXPECT_EQ(openViewedFile(device, &facts), nullptr);
}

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

TEST(FileDate, TimeWithNoLocalFormGivesEmptyText) {
  char text[24] = "unchanged";
  formatFileDate(static_cast<time_t>(INT64_C(0x7FFFFFFFFFFFFFFF)), text, sizeof text);
  EXPECT_STREQ(text, "");
}

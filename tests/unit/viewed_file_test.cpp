#include "state/viewed_file.h"

#include <gtest/gtest.h>

#include <cstdio>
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
  const int file = openViewedFile(path.c_str(), &facts);
  ASSERT_GE(file, 0);
  EXPECT_EQ(facts.size, 1000);
  char tail[4] = {};
  EXPECT_EQ(readFileAt(file, 998, tail, sizeof tail).count, 2);
  closeCall()(file);
}

TEST(ViewedFile, RefusesMissingNamesAndFolders) {
  FileFacts facts{};
  EXPECT_EQ(openViewedFile(temporaryPath("does-not-exist").c_str(), &facts), -1);
  EXPECT_EQ(openViewedFile(::testing::TempDir().c_str(), &facts), -1);
}

TEST(ViewedFile, RefusesFifoWithoutWaitingForAWriter) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no FIFOs in its file system";
#else
  std::string path = temporaryPath("fifo");
  unlink(path.c_str());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  FileFacts facts{};
  EXPECT_EQ(openViewedFile(path.c_str(), &facts), -1);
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
  EXPECT_EQ(openViewedFile(device, &facts), -1);
}

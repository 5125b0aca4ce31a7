// Temporary files that belong to the running test alone, so tests can run
// side by side in separate processes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline std::string testPath(const std::string& name) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string owner = test ? std::string(test->test_suite_name()) + "." + test->name() : "";
  for (char& c : owner)
    if (c == '/') c = '_';
  return ::testing::TempDir() + "hexlume." + owner + "." + name;
}

// Text files end their lines the platform's way.
#if defined(_WIN32)
inline const std::string kLineEnd = "\r\n";
#else
inline const std::string kLineEnd = "\n";
#endif

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A moment given in local calendar time, months counted from 1.
inline std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

inline void setModified(const std::filesystem::path& path, std::time_t stamp) {
  using FileClock = std::filesystem::file_time_type::clock;
  std::filesystem::last_write_time(
      path, FileClock::now() + std::chrono::duration_cast<FileClock::duration>(
                                   std::chrono::system_clock::from_time_t(stamp) -
                                   std::chrono::system_clock::now()));
}

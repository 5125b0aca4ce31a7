// Temporary files that belong to the running test alone, so tests can run
// side by side in separate processes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

// A folder of this test process's own, made at first use and removed with
// everything in it when the process ends. Another copy of the suite running
// beside this one gets another folder, so neither touches the other's files.
inline const std::filesystem::path& processFolder() {
  struct Folder {
    std::filesystem::path path;
    Folder() {
      std::random_device random;
      for (;;) {
        path = std::filesystem::path(::testing::TempDir()) /
               ("hexlume-" + std::to_string(getpid()) + "-" + std::to_string(random() % 1000000));
        std::error_code error;
        // create_directory says false when the folder was already there.
        if (std::filesystem::create_directory(path, error)) return;
        if (error) throw std::filesystem::filesystem_error("no test folder", path, error);
      }
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
      std::filesystem::remove_all(path, ignored);
    }
  };
  static Folder folder;
  return folder.path;
}

// A folder for one test's files inside the process's own folder, made empty.
inline std::filesystem::path testFolder(const std::string& name) {
  std::filesystem::path folder = processFolder() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

inline std::string testPath(const std::string& name) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string owner = test ? std::string(test->test_suite_name()) + "." + test->name() : "";
  for (char& c : owner)
    if (c == '/') c = '_';
  return (processFolder() / (owner + "." + name)).string();
}

// Whether the path is the character device it should be: a test that writes
// to a device must not make a plain file there on a machine that lacks it.
inline bool isCharacterDevice(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_character_file(path, error);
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

// Temporary files that belong to the running test alone, so tests can run
// side by side in separate processes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>

#if defined(_WIN32)
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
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

#if defined(_WIN32)

// Windows' C runtime knows no time before 1970, so both helpers go through
// the system's own calendar and its file times (ticks of 100 ns from 1601).
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;

// A moment given in local calendar time, months counted from 1.
inline std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
  SYSTEMTIME local{};
  local.wYear = static_cast<WORD>(year);
  local.wMonth = static_cast<WORD>(month);
  local.wDay = static_cast<WORD>(day);
  local.wHour = static_cast<WORD>(hour);
  local.wMinute = static_cast<WORD>(minute);
  local.wSecond = static_cast<WORD>(second);
  SYSTEMTIME utc;
  FILETIME ticks;
  if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) ||
      !SystemTimeToFileTime(&utc, &ticks))
    throw std::runtime_error("no such local time");
  const uint64_t count = (static_cast<uint64_t>(ticks.dwHighDateTime) << 32) | ticks.dwLowDateTime;
  return static_cast<std::time_t>(static_cast<int64_t>(count / kTicksPerSecond) -
                                  kSecondsFrom1601To1970);
}

inline void setModified(const std::filesystem::path& path, std::time_t stamp) {
  const uint64_t count = static_cast<uint64_t>(stamp + kSecondsFrom1601To1970) * kTicksPerSecond;
  FILETIME ticks{static_cast<DWORD>(count), static_cast<DWORD>(count >> 32)};
  HANDLE file = CreateFileW(path.wstring().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  const bool set = file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &ticks);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!set) throw std::runtime_error("cannot set the time of " + path.string());
}

#else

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

// Any time the file system holds, before 1970 too.
inline void setModified(const std::filesystem::path& path, std::time_t stamp) {
  const timespec times[2] = {{stamp, 0}, {stamp, 0}};
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
    throw std::runtime_error("cannot set the time of " + path.string());
}

#endif

// Moments and how the Date display shows them in local time: before 1970,
// across the century, and beyond 2038 up to the last year ext4 can store.
struct ShownDate {
  int year, month, day, hour, minute, second;
  const char* shown;
};

inline const ShownDate kShownDates[] = {
    {1901, 12, 14, 3, 4, 5, "14 Dec 01 03:04:05"},
    {1960, 6, 15, 12, 0, 0, "15 Jun 60 12:00:00"},
    {1969, 12, 31, 23, 59, 59, "31 Dec 69 23:59:59"},
    {1970, 1, 1, 0, 0, 0, "01 Jan 70 00:00:00"},
    {2007, 3, 5, 14, 22, 1, "05 Mar 07 14:22:01"},
    {2021, 7, 15, 23, 59, 58, "15 Jul 21 23:59:58"},
    {2040, 1, 2, 0, 0, 1, "02 Jan 40 00:00:01"},
    {2099, 8, 31, 12, 30, 0, "31 Aug 99 12:30:00"},
    {2446, 5, 10, 22, 38, 55, "10 May 46 22:38:55"},
};

inline std::time_t momentOf(const ShownDate& date) {
  return localTime(date.year, date.month, date.day, date.hour, date.minute, date.second);
}

// A save that writes the new file beside the old one, moves the old one
// away as a backup and moves the new one into its place. (Windows can also
// replace in one move when every holder of the old file shares its deletion;
// Wine refuses to replace any open file, so that move cannot be shown here.)
inline bool saveByReplacing(const std::filesystem::path& saved, const std::filesystem::path& target,
                            const std::filesystem::path& backup) {
#if defined(_WIN32)
  return MoveFileExW(target.wstring().c_str(), backup.wstring().c_str(), 0) &&
         MoveFileExW(saved.wstring().c_str(), target.wstring().c_str(), 0);
#else
  return std::rename(target.c_str(), backup.c_str()) == 0 &&
         std::rename(saved.c_str(), target.c_str()) == 0;
#endif
}

#include "state/file_date.h"

#include <cstdint>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#endif

#if defined(_WIN32)

// File times count 100-nanosecond ticks from 1601 and the system's calendar
// reaches to the year 30827. The C runtime's times stop at 1970 and 3000 (its
// file status even gives the present for times outside them), so the time is
// read and converted by the system's own calls.
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr int64_t kLastFileTimeSecond = INT64_MAX / kTicksPerSecond - kSecondsFrom1601To1970;

time_t secondsOfFileTime(unsigned long high, unsigned long low) {
  const uint64_t ticks = (static_cast<uint64_t>(high) << 32) | low;
  return static_cast<time_t>(static_cast<int64_t>(ticks / kTicksPerSecond) -
                             kSecondsFrom1601To1970);
}

bool readModifiedTime(int descriptor, time_t* modified) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  FILETIME written;
  if (handle == INVALID_HANDLE_VALUE || !GetFileTime(handle, nullptr, nullptr, &written))
    return false;
  *modified = secondsOfFileTime(written.dwHighDateTime, written.dwLowDateTime);
  return true;
}

static bool toLocalTime(time_t time, tm* local) {
  const int64_t seconds = time;
  if (seconds < -kSecondsFrom1601To1970 || seconds > kLastFileTimeSecond) return false;
  const uint64_t ticks = static_cast<uint64_t>(seconds + kSecondsFrom1601To1970) * kTicksPerSecond;
  FILETIME fileTime;
  fileTime.dwLowDateTime = static_cast<DWORD>(ticks);
  fileTime.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  SYSTEMTIME utc;
  SYSTEMTIME there;
  if (!FileTimeToSystemTime(&fileTime, &utc) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &there))
    return false;
  local->tm_year = there.wYear - 1900;
  local->tm_mon = there.wMonth - 1;
  local->tm_mday = there.wDay;
  local->tm_hour = there.wHour;
  local->tm_min = there.wMinute;
  local->tm_sec = there.wSecond;
  return true;
}

#else

static bool toLocalTime(time_t time, tm* local) { return localtime_r(&time, local) != nullptr; }

#endif

static void putTwoDigits(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
}

void formatFileDate(time_t modified, char* out, int outLength) {
  static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  out[0] = '\0';
  tm local;
  if (outLength < 19 || !toLocalTime(modified, &local)) return;
  if (local.tm_mon < 0 || local.tm_mon > 11) return;
  // Built by hand: strftime would follow whatever locale the host has set.
  putTwoDigits(out, local.tm_mday);
  out[2] = ' ';
  std::memcpy(out + 3, months + 3 * local.tm_mon, 3);
  out[6] = ' ';
  // 1900 is a whole number of centuries, so the year's last two digits come
  // from tm_year alone: adding 1900 would overflow in the last years a
  // 64-bit time reaches.
  putTwoDigits(out + 7, (local.tm_year % 100 + 100) % 100);
  out[9] = ' ';
  putTwoDigits(out + 10, local.tm_hour);
  out[12] = ':';
  putTwoDigits(out + 13, local.tm_min);
  out[15] = ':';
  putTwoDigits(out + 16, local.tm_sec);
  out[18] = '\0';
}

/*
 * Writes one message line to standard error. On Windows a console gets the UTF-8 text converted to
 * UTF-16 through WriteConsoleW. A redirected stream, and every other platform, gets the bytes
 * unchanged through fprintf.
 */
#include "sim/cli/message_output.h"

#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace cli {

#if defined(_WIN32)

// A console shows bytes in its own code page, which is not UTF-8.
static bool writeToConsole(const std::string& text) {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  // GetConsoleMode fails when standard error is a file or pipe; that output keeps its UTF-8 bytes.
  if (!GetConsoleMode(error, &mode)) return false;
  const int length = static_cast<int>(text.size());
  std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), static_cast<int>(wide.size()));
  DWORD written = 0;
  // Flushes stdio first so earlier buffered text on stderr comes out before this line.
  std::fflush(stderr);
  return WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

#else

static bool writeToConsole(const std::string&) { return false; }

#endif

void writeMessage(const std::string& line) {
  if (!writeToConsole(line + "\n")) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace cli

// What the stand-in host does differently on each platform: loading a library
// asking the system about open files (declared in sim/host.h), and memory
// that faults where it ends.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace sim {

void* openLibrary(const std::string& path, std::string& error);
void* findLibrarySymbol(void* library, const char* name);
void closeLibrary(void* library);
int processId();
// The running program's own file, as UTF-8.
std::string executablePath();

// A copy of the bytes, followed at once by a page that cannot be read: a
// reader that runs past their end faults there instead of reading on.
char* guardedBytes(const std::string& bytes);
void freeGuardedBytes(char* bytes, size_t count);

#if !defined(_WIN32)
// A descriptor through which this process holds `path` open, or -1.
int descriptorHolding(const std::string& path);

// Whether the regular file open as `descriptor` is held open by this process
// under another descriptor too (standard input, output and error aside): the
// viewer's file is, whatever name it was opened by and whatever that name
// names by now.
bool isHeldElsewhere(int descriptor);

// Opens `path` to be written from its start, binary, as the viewer's print
// opens its output: never waiting (a FIFO nobody reads is refused at once).
// The file is emptied only once it is shown not to be held open elsewhere:
// then it is closed untouched and `isHeldOpen` set. Null when the file cannot
// be opened or emptied, or is held open.
FILE* openOutputApartFrom(const std::string& path, bool& isHeldOpen);
#endif

}  // namespace sim

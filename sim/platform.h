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

// Opens `path` to be written from its start, binary. The file is emptied only
// once the opened file is shown not to be the one `viewedPath` names, under
// whatever name: then it is closed untouched and `isViewed` set. Null when
// the file cannot be opened, emptied or is the viewed one.
FILE* openOutputApartFrom(const std::string& path, const std::string& viewedPath, bool& isViewed);

#if !defined(_WIN32)
// A descriptor through which this process holds `path` open, or -1.
int descriptorHolding(const std::string& path);
#endif

}  // namespace sim

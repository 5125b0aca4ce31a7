// What the stand-in host does differently on each platform: loading a library
// asking the system about open files (declared in sim/host.h), and memory
// that faults where it ends.
#pragma once

#include <cstddef>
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

}  // namespace sim

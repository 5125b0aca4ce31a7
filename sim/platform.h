// What the stand-in host does differently on each platform: loading a library
// and asking the system about open files (declared in sim/host.h).
#pragma once

#include <string>

namespace sim {

void* openLibrary(const std::string& path, std::string& error);
void* findLibrarySymbol(void* library, const char* name);
void closeLibrary(void* library);
int processId();

}  // namespace sim

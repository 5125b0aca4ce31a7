#include "sim/platform.h"

#include "sim/host.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#else
#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#endif

namespace sim {

#ifdef _WIN32

void* openLibrary(const std::string& path, std::string& error) {
  HMODULE library = LoadLibraryA(path.c_str());
  if (!library) error = "LoadLibrary failed with error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(library);
}

void* findLibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

int processId() { return static_cast<int>(GetCurrentProcessId()); }

// Windows refuses to rename a file that a C stream holds open.
bool isFileOpenInProcess(const std::string& path) {
  std::string probe = path + ".open-probe";
  if (std::rename(path.c_str(), probe.c_str()) != 0) return true;
  std::rename(probe.c_str(), path.c_str());
  return false;
}

#else

void* openLibrary(const std::string& path, std::string& error) {
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) error = dlerror();
  return library;
}

void* findLibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

void closeLibrary(void* library) { dlclose(library); }

int processId() { return static_cast<int>(getpid()); }

bool isFileOpenInProcess(const std::string& path) {
  char wanted[PATH_MAX];
  if (!realpath(path.c_str(), wanted)) return false;
  DIR* descriptors = opendir("/proc/self/fd");
  if (!descriptors) return false;
  bool open = false;
  while (dirent* entry = readdir(descriptors)) {
    std::string link = std::string("/proc/self/fd/") + entry->d_name;
    char target[PATH_MAX];
    ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0) continue;
    target[length] = '\0';
    if (std::string(target) == wanted) open = true;
  }
  closedir(descriptors);
  return open;
}

#endif

}  // namespace sim

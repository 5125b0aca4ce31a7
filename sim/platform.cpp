/*
 * Implements the platform layer twice, once with the Win32 API and once with POSIX and Linux's
 * /proc, chosen by _WIN32. Both sides load libraries and report the process id, the executable's
 * path and whether this process holds a file open. The POSIX side adds descriptor lookups and a
 * way of opening output that refuses files already held open. The guarded-byte helpers at the end
 * are shared, and they build on each side's reserveGuarded, releaseGuarded and pageSize.
 */
#include "sim/platform.h"

#include "sim/host.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <filesystem>
#else
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#endif

#include <cstring>

namespace sim {

#ifdef _WIN32

// Paths are UTF-8 on this side of the host, as the command hands them over.
void* openLibrary(const std::string& path, std::string& error) {
  // u8path reads the string as UTF-8, so the wide call receives the intended characters.
  HMODULE library = LoadLibraryW(std::filesystem::u8path(path).wstring().c_str());
  if (!library) error = "LoadLibrary failed with error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(library);
}

void* findLibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

int processId() { return static_cast<int>(GetCurrentProcessId()); }

std::string executablePath() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A length equal to the buffer size means the path was cut off, and that is reported as empty,
  // the same as a failure.
  if (length == 0 || length == MAX_PATH) return std::string();
  return std::filesystem::path(path).u8string();
}

// An open that shares nothing is refused while anyone holds the file open,
// whatever sharing they granted.
bool isFileOpenInProcess(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  // A missing file fails with a different error, so it counts as not open.
  return file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
}

static size_t pageSize() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  return system.dwPageSize;
}

static char* reserveGuarded(size_t readable, size_t guard) {
  char* start = static_cast<char*>(
      VirtualAlloc(nullptr, readable + guard, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  DWORD previous;
  // Only the guard region after the readable pages is made inaccessible.
  if (start) VirtualProtect(start + readable, guard, PAGE_NOACCESS, &previous);
  return start;
}

static void releaseGuarded(char* start, size_t) { VirtualFree(start, 0, MEM_RELEASE); }

#else

void* openLibrary(const std::string& path, std::string& error) {
  // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here, with dlerror's
  // text, rather than at its first call.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) error = dlerror();
  return library;
}

void* findLibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

void closeLibrary(void* library) { dlclose(library); }

int processId() { return static_cast<int>(getpid()); }

static bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isHeldElsewhere(int descriptor) {
  struct stat file;
  if (fstat(descriptor, &file) != 0 || !S_ISREG(file.st_mode)) return false;
  DIR* descriptors = opendir("/proc/self/fd");
  if (!descriptors) return true;  // cannot tell, so the safe side
  bool held = false;
  while (dirent* entry = readdir(descriptors)) {
    // Entries such as "." and ".." convert to 0 and are excluded by the STDERR_FILENO test, along
    // with the standard descriptors.
    const int other = std::atoi(entry->d_name);
    struct stat otherFile;
    // The descriptor being asked about and the one reading the directory are skipped. Matching by
    // device and inode finds the file under any name.
    if (other > STDERR_FILENO && other != descriptor && other != dirfd(descriptors) &&
        fstat(other, &otherFile) == 0 && sameFile(file, otherFile))
      held = true;
  }
  closedir(descriptors);
  return held;
}

FILE* openOutputApartFrom(const std::string& path, bool& isHeldOpen) {
  const int descriptor =
      open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) return nullptr;
  isHeldOpen = isHeldElsewhere(descriptor);
  struct stat output;
  FILE* stream = nullptr;
  if (!isHeldOpen && fstat(descriptor, &output) == 0 &&
      (!S_ISREG(output.st_mode) || ftruncate(descriptor, 0) == 0)) {
    // From here on a write waits for a slow reader instead of failing.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    stream = fdopen(descriptor, "wb");
  }
  // Every refusal closes the descriptor; isHeldOpen lets the caller tell a held file from other
  // failures.
  if (!stream) close(descriptor);
  return stream;
}

std::string executablePath() {
  char path[PATH_MAX];
  // readlink does not end the string, so the result is built from the returned length; one byte is
  // kept spare.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

int descriptorHolding(const std::string& path) {
  char wanted[PATH_MAX];
  // Both sides are compared as resolved paths, so a path that does not exist yields -1.
  if (!realpath(path.c_str(), wanted)) return -1;
  DIR* descriptors = opendir("/proc/self/fd");
  if (!descriptors) return -1;
  int found = -1;
  while (dirent* entry = readdir(descriptors)) {
    std::string link = std::string("/proc/self/fd/") + entry->d_name;
    char target[PATH_MAX];
    ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0) continue;
    target[length] = '\0';
    // Every entry is checked, so the last descriptor that matches is the one returned.
    if (std::string(target) == wanted) found = std::atoi(entry->d_name);
  }
  closedir(descriptors);
  return found;
}

bool isFileOpenInProcess(const std::string& path) { return descriptorHolding(path) >= 0; }

static size_t pageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

static char* reserveGuarded(size_t readable, size_t guard) {
  void* start =
      mmap(nullptr, readable + guard, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return nullptr;
  mprotect(static_cast<char*>(start) + readable, guard, PROT_NONE);
  return static_cast<char*>(start);
}

static void releaseGuarded(char* start, size_t length) { munmap(start, length); }

#endif

static size_t wholePages(size_t count) {
  const size_t page = pageSize();
  // Rounds up to whole pages: with 4096-byte pages, 10 bytes need 4096 and 4097 bytes need 8192.
  return (count + page - 1) / page * page;
}

char* guardedBytes(const std::string& bytes) {
  const size_t readable = wholePages(bytes.size());
  char* start = reserveGuarded(readable, pageSize());
  if (!start) return nullptr;
  // The copy is placed flush against the guard page. With 4096-byte pages, 10 bytes start at
  // offset 4086, so reading the byte after the last one faults.
  char* at = start + readable - bytes.size();
  std::memcpy(at, bytes.data(), bytes.size());
  return at;
}

void freeGuardedBytes(char* bytes, size_t count) {
  const size_t readable = wholePages(count);
  // count must be the size given to guardedBytes, because the mapping's start is found by stepping
  // back from bytes by the same rounding.
  releaseGuarded(bytes + count - readable, readable + pageSize());
}

}  // namespace sim

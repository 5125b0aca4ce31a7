#include "state/file_calls.h"

#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "state/file_date.h"
#include "state/file_name.h"
#include "state/viewer_state.h"

static int64_t readDescriptor(int descriptor, void* buffer, int64_t count) {
  return _read(descriptor, buffer, static_cast<unsigned>(count));
}

static int64_t seekDescriptor(int descriptor, int64_t offset) {
  return _lseeki64(descriptor, offset, SEEK_SET);
}

static int64_t writeDescriptor(int descriptor, const void* buffer, int64_t count) {
  return _write(descriptor, buffer, static_cast<unsigned>(count));
}

// The C runtime's file status gives no file index, so that comes from the system.
static bool readIdentity(HANDLE handle, FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(handle, &information)) return false;
  identity->volume = information.dwVolumeSerialNumber;
  identity->index =
      (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  return true;
}

static bool statDescriptor(int descriptor, FileFacts* facts) {
  struct _stat64 status;
  if (_fstat64(descriptor, &status) != 0) return false;
  facts->size = status.st_size;
  facts->regular = (status.st_mode & _S_IFMT) == _S_IFREG;
  facts->blockDevice = false;  // devices are never outputs here: every one is refused by kind
  return readModifiedTime(descriptor, &facts->modified) &&
         readIdentity(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), &facts->identity);
}

// Opened for no access at all, and sharing everything, so that looking at
// the name never stands in the way of a program saving under it.
static bool identifyName(const char* name, FileIdentity* identity) {
  wchar_t wide[kNameLength];
  if (!toWideName(name, wide, kNameLength)) return false;
  HANDLE handle = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool named = GetFileType(handle) == FILE_TYPE_DISK && readIdentity(handle, identity);
  CloseHandle(handle);
  return named;
}

#else
#include <errno.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static int64_t readDescriptor(int descriptor, void* buffer, int64_t count) {
  return read(descriptor, buffer, static_cast<size_t>(count));
}

static int64_t seekDescriptor(int descriptor, int64_t offset) {
  return lseek(descriptor, static_cast<off_t>(offset), SEEK_SET);
}

static FileIdentity identityOf(const struct stat& status) {
  return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

static bool statDescriptor(int descriptor, FileFacts* facts) {
  struct stat status;
  if (fstat(descriptor, &status) != 0) return false;
  facts->size = status.st_size;
  facts->modified = status.st_mtime;
  facts->regular = S_ISREG(status.st_mode);
  facts->blockDevice = S_ISBLK(status.st_mode);
  facts->identity = identityOf(status);
  return true;
}

static bool identifyName(const char* name, FileIdentity* identity) {
  struct stat status;
  if (stat(name, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  *identity = identityOf(status);
  return true;
}

static int64_t writeDescriptor(int descriptor, const void* buffer, int64_t count) {
  return write(descriptor, buffer, static_cast<size_t>(count));
}

static int64_t millisecondsSince(const timespec& start) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// A signal cuts poll short; the wait goes on for the time that is left, so
// signals arriving often cannot stretch it.
static int waitDescriptor(int descriptor, int milliseconds) {
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pollfd output{descriptor, POLLOUT, 0};
  for (int64_t left = milliseconds;; left = milliseconds - millisecondsSince(start)) {
    const int ready = poll(&output, 1, static_cast<int>(left < 0 ? 0 : left));
    if (ready >= 0) return ready > 0 ? 1 : 0;
    if (errno != EINTR) return -1;
  }
}

#endif

struct FileCallEntry {
  const char* name;
  FileCall current;
  FileCall original;
};

enum { kRead, kSeek, kStat, kIdentify, kWrite, kWait };

static FileCallEntry fileCalls[] = {
    {"read", asFileCall(readDescriptor), asFileCall(readDescriptor)},
    {"seek", asFileCall(seekDescriptor), asFileCall(seekDescriptor)},
    {"stat", asFileCall(statDescriptor), asFileCall(statDescriptor)},
    {"identify", asFileCall(identifyName), asFileCall(identifyName)},
    {"write", asFileCall(writeDescriptor), asFileCall(writeDescriptor)},
#if !defined(_WIN32)
    {"wait", asFileCall(waitDescriptor), asFileCall(waitDescriptor)},
#endif
};

static FileCallEntry* findFileCall(const char* name) {
  for (FileCallEntry& entry : fileCalls)
    if (std::strcmp(entry.name, name) == 0) return &entry;
  return nullptr;
}

bool setFileCall(const char* name, FileCall replacement) {
  FileCallEntry* entry = findFileCall(name);
  if (!entry) return false;
  entry->current = replacement ? replacement : entry->original;
  return true;
}

FileCall getFileCall(const char* name) {
  const FileCallEntry* entry = findFileCall(name);
  return entry ? entry->current : nullptr;
}

ReadCall readCall() { return reinterpret_cast<ReadCall>(fileCalls[kRead].current); }
SeekCall seekCall() { return reinterpret_cast<SeekCall>(fileCalls[kSeek].current); }
StatCall statCall() { return reinterpret_cast<StatCall>(fileCalls[kStat].current); }
IdentifyCall identifyCall() { return reinterpret_cast<IdentifyCall>(fileCalls[kIdentify].current); }
WriteCall writeCall() { return reinterpret_cast<WriteCall>(fileCalls[kWrite].current); }
#if !defined(_WIN32)
WaitCall waitCall() { return reinterpret_cast<WaitCall>(fileCalls[kWait].current); }
#endif

#include "state/file_calls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "state/file_date.h"
#include "state/file_name.h"

// Every kind of sharing is granted, so that while a file is open another
// program can still write it, and save it by replacing or deleting it.
static HANDLE openSharedHandle(const wchar_t* name, DWORD access, DWORD disposition) {
  return CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Only disk files are written: NUL, AUX, COM1 and the same with any
// extension open a device, and a colon after the drive names a stream of
// another file. Text mode, so every line end written becomes CR LF.
static int openName(const char* name, OpenAccess access) {
  wchar_t wide[kNameLength];
  if (!toWideName(name, wide, kNameLength)) return -1;
  const bool reading = access == kOpenToRead;
  if (!reading && namesAlternateStream(wide)) return -1;
  HANDLE handle = reading ? openSharedHandle(wide, GENERIC_READ, OPEN_EXISTING)
                          : openSharedHandle(wide, GENERIC_WRITE, OPEN_ALWAYS);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  const int mode =
      reading ? _O_RDONLY | _O_BINARY : _O_TEXT | (access == kOpenToAppend ? _O_APPEND : 0);
  const int descriptor = !reading && GetFileType(handle) != FILE_TYPE_DISK
                             ? -1
                             : _open_osfhandle(reinterpret_cast<intptr_t>(handle), mode);
  if (descriptor < 0) CloseHandle(handle);
  return descriptor;
}

static int closeDescriptor(int descriptor) { return _close(descriptor); }

static int64_t readDescriptor(int descriptor, void* buffer, int64_t count) {
  return _read(descriptor, buffer, static_cast<unsigned>(count));
}

static int64_t seekDescriptor(int descriptor, int64_t offset) {
  return _lseeki64(descriptor, offset, SEEK_SET);
}

static bool truncateDescriptor(int descriptor, int64_t size) {
  return _chsize_s(descriptor, size) == 0;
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

// The system's change time, which no program can set, in 100 ns units.
static bool readChangeTime(HANDLE handle, int64_t* changed) {
  FILE_BASIC_INFO information;
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &information, sizeof information))
    return false;
  *changed = information.ChangeTime.QuadPart;
  return true;
}

static bool statDescriptor(int descriptor, FileFacts* facts) {
  struct _stat64 status;
  if (_fstat64(descriptor, &status) != 0) return false;
  facts->size = status.st_size;
  facts->regular = (status.st_mode & _S_IFMT) == _S_IFREG;
  facts->blockDevice = false;  // devices are never outputs here: every one is refused by kind
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  return readModifiedTime(descriptor, &facts->modified) && readIdentity(handle, &facts->identity) &&
         readChangeTime(handle, &facts->changed);
}

// Opened for no access at all, and sharing everything, so that looking at
// the name never stands in the way of a program saving under it.
static bool identifyName(const char* name, FileIdentity* identity) {
  wchar_t wide[kNameLength];
  if (!toWideName(name, wide, kNameLength)) return false;
  HANDLE handle = openSharedHandle(wide, 0, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool named = GetFileType(handle) == FILE_TYPE_DISK && readIdentity(handle, identity);
  CloseHandle(handle);
  return named;
}

#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

// Non-blocking, so a FIFO with no writer, or one with no reader, is refused
// at once instead of freezing the host's interface thread. Only regular
// files are read, and for them it changes nothing; an output that is not
// one keeps it, and a write that finds no room waits a bounded time in the
// print instead of in the system for ever. An output is opened write-only,
// since opening a FIFO for reading too would succeed with no reader and
// wake a reader waiting for a writer.
static int openName(const char* name, OpenAccess access) {
  const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (access == kOpenToRead) return open(name, O_RDONLY | flags);
  return open(name, O_WRONLY | O_CREAT | (access == kOpenToAppend ? O_APPEND : 0) | flags, 0666);
}

static int closeDescriptor(int descriptor) { return close(descriptor); }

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
#if defined(__APPLE__)
  const struct timespec changed = status.st_ctimespec;
#else
  const struct timespec changed = status.st_ctim;
#endif
  facts->changed = int64_t{changed.tv_sec} * 1000000000 + changed.tv_nsec;
  return true;
}

static bool identifyName(const char* name, FileIdentity* identity) {
  struct stat status;
  if (stat(name, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  *identity = identityOf(status);
  return true;
}

static bool truncateDescriptor(int descriptor, int64_t size) {
  return ftruncate(descriptor, static_cast<off_t>(size)) == 0;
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

enum { kOpen, kClose, kRead, kSeek, kStat, kIdentify, kTruncate, kWrite, kWait };

static FileCallEntry fileCalls[] = {
    {"open", asFileCall(openName), asFileCall(openName)},
    {"close", asFileCall(closeDescriptor), asFileCall(closeDescriptor)},
    {"read", asFileCall(readDescriptor), asFileCall(readDescriptor)},
    {"seek", asFileCall(seekDescriptor), asFileCall(seekDescriptor)},
    {"stat", asFileCall(statDescriptor), asFileCall(statDescriptor)},
    {"identify", asFileCall(identifyName), asFileCall(identifyName)},
    {"truncate", asFileCall(truncateDescriptor), asFileCall(truncateDescriptor)},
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

OpenCall openCall() { return reinterpret_cast<OpenCall>(fileCalls[kOpen].current); }
CloseCall closeCall() { return reinterpret_cast<CloseCall>(fileCalls[kClose].current); }
ReadCall readCall() { return reinterpret_cast<ReadCall>(fileCalls[kRead].current); }
SeekCall seekCall() { return reinterpret_cast<SeekCall>(fileCalls[kSeek].current); }
StatCall statCall() { return reinterpret_cast<StatCall>(fileCalls[kStat].current); }
IdentifyCall identifyCall() { return reinterpret_cast<IdentifyCall>(fileCalls[kIdentify].current); }
TruncateCall truncateCall() { return reinterpret_cast<TruncateCall>(fileCalls[kTruncate].current); }
WriteCall writeCall() { return reinterpret_cast<WriteCall>(fileCalls[kWrite].current); }
#if !defined(_WIN32)
WaitCall waitCall() { return reinterpret_cast<WaitCall>(fileCalls[kWait].current); }
#endif

// Straight from the descriptor: a stream buffer would keep serving bytes
// that a file shrunk or rewritten under the viewer no longer holds, and would
// hide whether a short read was the end of the file or a failure.
FileRead readFileAt(int descriptor, int64_t offset, void* buffer, int64_t count) {
  FileRead done{0, false};
  if (seekCall()(descriptor, offset) != offset) return FileRead{0, true};
  while (done.count < count) {
    errno = 0;
    const int64_t got = readCall()(descriptor, static_cast<unsigned char*>(buffer) + done.count,
                                   count - done.count);
    if (got == 0) break;
    // A signal that arrived while the read waited is no fault of the file.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      done.failed = true;
      break;
    }
    done.count += got;
  }
  return done;
}

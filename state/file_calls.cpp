#include "state/file_calls.h"

#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>

#include "state/file_date.h"

static int64_t readDescriptor(int descriptor, void* buffer, int64_t count) {
  return _read(descriptor, buffer, static_cast<unsigned>(count));
}

static int64_t seekDescriptor(int descriptor, int64_t offset) {
  return _lseeki64(descriptor, offset, SEEK_SET);
}

static bool statDescriptor(int descriptor, FileFacts* facts) {
  struct _stat64 status;
  if (_fstat64(descriptor, &status) != 0) return false;
  facts->size = status.st_size;
  facts->regular = (status.st_mode & _S_IFMT) == _S_IFREG;
  return readModifiedTime(descriptor, &facts->modified);
}

#else
#include <sys/stat.h>
#include <unistd.h>

static int64_t readDescriptor(int descriptor, void* buffer, int64_t count) {
  return read(descriptor, buffer, static_cast<size_t>(count));
}

static int64_t seekDescriptor(int descriptor, int64_t offset) {
  return lseek(descriptor, static_cast<off_t>(offset), SEEK_SET);
}

static bool statDescriptor(int descriptor, FileFacts* facts) {
  struct stat status;
  if (fstat(descriptor, &status) != 0) return false;
  facts->size = status.st_size;
  facts->modified = status.st_mtime;
  facts->regular = S_ISREG(status.st_mode);
  return true;
}

#endif

struct FileCallEntry {
  const char* name;
  FileCall current;
  FileCall original;
};

enum { kRead, kSeek, kStat };

static FileCallEntry fileCalls[] = {
    {"read", asFileCall(readDescriptor), asFileCall(readDescriptor)},
    {"seek", asFileCall(seekDescriptor), asFileCall(seekDescriptor)},
    {"stat", asFileCall(statDescriptor), asFileCall(statDescriptor)},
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

#include "print/same_file.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

bool namesOpenFile(const char* path, FILE* file) {
  BY_HANDLE_FILE_INFORMATION open;
  HANDLE openHandle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (openHandle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(openHandle, &open))
    return false;
  // No access is asked for: only the identity is read, and sharing every
  // right keeps this from failing on a file someone else holds open.
  HANDLE named = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION other;
  bool same = GetFileInformationByHandle(named, &other) &&
              other.dwVolumeSerialNumber == open.dwVolumeSerialNumber &&
              other.nFileIndexHigh == open.nFileIndexHigh &&
              other.nFileIndexLow == open.nFileIndexLow;
  CloseHandle(named);
  return same;
}

#else
#include <sys/stat.h>

bool namesOpenFile(const char* path, FILE* file) {
  struct stat open;
  struct stat named;
  // stat follows symbolic links, and a hard link shares the inode.
  if (fstat(fileno(file), &open) != 0 || stat(path, &named) != 0) return false;
  return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

#endif

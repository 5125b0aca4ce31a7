#include "sim/cli/standard_output.h"

#include <cstdio>

#if defined(_WIN32)
#include <windows.h>

#include <cstring>
#include <filesystem>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cli {

#if defined(_WIN32)

static std::wstring temporaryName;

// The file id alone decides: Wine reports no volume for a standard handle,
// and a file elsewhere with the same id is refused too, the safe side.
static bool sameFileId(HANDLE file, HANDLE other) {
  FILE_ID_INFO id, otherId;
  return GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id) &&
         GetFileInformationByHandleEx(other, FileIdInfo, &otherId, sizeof otherId) &&
         std::memcmp(&id.FileId, &otherId.FileId, sizeof id.FileId) == 0;
}

static bool isStandardOutput(const std::string& file) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (GetFileType(output) != FILE_TYPE_DISK) return false;
  HANDLE named = CreateFileW(std::filesystem::u8path(file).wstring().c_str(), 0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  const bool same = sameFileId(output, named);
  CloseHandle(named);
  return same;
}

std::string standardOutputName(const std::string& viewedFile) {
  if (isStandardOutput(viewedFile)) return viewedFile;
  wchar_t folder[MAX_PATH];
  wchar_t name[MAX_PATH];
  if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"hxl", 0, name)) return "";
  temporaryName = name;
  return std::filesystem::path(name).u8string();
}

static bool copyToOutput(HANDLE from, HANDLE to) {
  char block[65536];
  DWORD got = 0;
  while (ReadFile(from, block, sizeof block, &got, nullptr) && got > 0) {
    DWORD put = 0;
    if (!WriteFile(to, block, got, &put, nullptr) || put != got) return false;
  }
  return true;
}

bool finishStandardOutput() {
  if (temporaryName.empty()) return true;
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE printed = CreateFileW(temporaryName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  temporaryName.clear();
  if (printed == INVALID_HANDLE_VALUE) return false;
  const bool copied = copyToOutput(printed, output);
  CloseHandle(printed);
  return copied;
}

#else

std::string standardOutputName(const std::string&) { return "/dev/stdout"; }

// Another command writing to the same open file afterwards carries on after our text.
bool finishStandardOutput() {
  struct stat facts;
  if (fstat(STDOUT_FILENO, &facts) == 0 && S_ISREG(facts.st_mode))
    lseek(STDOUT_FILENO, 0, SEEK_END);
  return true;
}

#endif

}  // namespace cli

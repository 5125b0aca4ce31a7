/*
 * Explains a viewer box that failed on a file by probing the file system itself. failureReason
 * takes only "Couldn't open" or "Couldn't write" boxes and passes their second line, the file
 * name, to reasonFor. reasonFor first checks the path's status, then the per-platform permission
 * test, and for a missing file the folder that would hold it. An empty string means the probes
 * found no reason. shownName trims a name cut at the buffer size back to whole UTF-8 characters.
 */
#include "sim/cli/failure_reason.h"

#include <filesystem>
#include <system_error>

#include "sim/cli/viewer_session.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace cli {

namespace fs = std::filesystem;

enum class Use { Read, Write };

#if defined(_WIN32)

// Opened without changing anything: an existing file, no sharing refused.
static bool isDenied(const fs::path& path, Use use) {
  // FILE_FLAG_BACKUP_SEMANTICS lets folders open too, and OPEN_EXISTING never creates the file, so
  // the probe changes nothing.
  HANDLE file = CreateFileW(path.wstring().c_str(), use == Use::Read ? GENERIC_READ : GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  // Only a refusal counts; any other failure gives no reason.
  return file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED;
}

// Whether a new file may be made in a folder is known only by making one.
static bool isFolderDenied(const fs::path&) { return false; }

#else

static bool isDenied(const fs::path& path, Use use) {
  // access() failing for another cause, such as a missing file, is not reported as permission
  // denied.
  return access(path.c_str(), use == Use::Read ? R_OK : W_OK) != 0 &&
         (errno == EACCES || errno == EPERM || errno == EROFS);
}

static bool isFolderDenied(const fs::path& folder) {
  // Making an entry in a folder needs both write and search permission on it.
  return access(folder.c_str(), W_OK | X_OK) != 0 &&
         (errno == EACCES || errno == EPERM || errno == EROFS);
}

#endif

static std::string reasonFor(const fs::path& path, Use use) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error == std::errc::filename_too_long) return "name too long";
  if (error == std::errc::permission_denied) return "permission denied";
  if (fs::exists(status)) {
    // A reader needs a regular file. A writer is refused only a folder; other special files give
    // no reason.
    if (!fs::is_regular_file(status))
      return use == Use::Read || fs::is_directory(status) ? "not a file" : "";
    return isDenied(path, use) ? "permission denied" : "";
  }
  // A bare name lives in the current folder.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, error)) return "no such folder";
  if (use == Use::Read) return "no such file";
  return isFolderDenied(folder) ? "permission denied" : "";
}

std::string failureReason(const sim::Message& message) {
  const bool opening = message.text == "Couldn't open";
  if (!opening && message.text != "Couldn't write") return "";
  // A name that fills the buffer may have been cut, so the file system cannot be asked about it.
  if (message.secondLine.size() >= kNameCapacity) return "name too long";
  return reasonFor(fs::u8path(message.secondLine), opening ? Use::Read : Use::Write);
}

std::string shownName(const std::string& name) {
  if (name.size() < kNameCapacity) return name;
  size_t start = name.size();
  // Back over continuation bytes to the byte that starts the last character.
  while (start > 0 && (static_cast<unsigned char>(name[start - 1]) & 0xC0) == 0x80) --start;
  // A name made only of continuation bytes has no lead byte to judge, so it is kept whole.
  if (start == 0) return name;
  const unsigned char lead = static_cast<unsigned char>(name[start - 1]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // If the name ends in E2 82, the lead E2 promises 3 bytes but only 2 remain, so both are
  // dropped; a complete last character leaves the name as it is.
  return name.size() - (start - 1) < length ? name.substr(0, start - 1) : name;
}

}  // namespace cli

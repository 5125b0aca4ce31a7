/*
 * Completes a typed path as a shell's Tab does. completionCandidates lists the names in the path's
 * folder that start with its last part, marks folders with '/' and sorts them. completePath
 * extends the path to the longest prefix all candidates share. expandHome turns a leading ~ into
 * HOME for the listing only.
 */
#include "sim/cli/path_completion.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace cli {

static bool isFolder(const std::string& path) {
  struct stat facts;
  return stat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

std::string expandHome(const std::string& path) {
  const char* home = std::getenv("HOME");
  // Only "~" and "~/..." expand; "~name" and an unset HOME leave the path as typed.
  if (!home || path.empty() || path[0] != '~' || (path.size() > 1 && path[1] != '/')) return path;
  return home + path.substr(1);
}

// Hidden names only when asked for, as shells do; folders end in '/'.
std::vector<std::string> completionCandidates(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // The folder keeps its trailing slash, so folder + name forms each entry's path.
  std::string folder = expandHome(slash == std::string::npos ? "" : path.substr(0, slash + 1));
  std::string start = path.substr(slash == std::string::npos ? 0 : slash + 1);
  std::vector<std::string> names;
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return names;
  while (dirent* entry = readdir(listing)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || name.compare(0, start.size(), start) != 0) continue;
    // An empty start hides dot names; typing "." shows them.
    if (start.empty() && name[0] == '.') continue;
    names.push_back(isFolder(folder + name) ? name + "/" : name);
  }
  closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

std::string completePath(const std::string& path) {
  std::vector<std::string> names = completionCandidates(path);
  if (names.empty()) return path;
  std::string common = names[0];
  for (const std::string& name : names) {
    size_t same = 0;
    while (same < common.size() && same < name.size() && common[same] == name[same]) ++same;
    common.resize(same);
  }
  // Keeps the folder as typed, ~ included. With no slash, npos + 1 is 0 and nothing is kept. For
  // "src/ma" with candidates "main.cpp" and "maps/", common is "ma" and the path is unchanged.
  return path.substr(0, path.find_last_of('/') + 1) + common;
}

}  // namespace cli

// File names typed into the requester's prompt, as a shell completes them.
#pragma once

#include <string>
#include <vector>

namespace cli {

// The path extended by what every name in its folder that starts with its
// last part has in common; a single match that is a folder gets a '/'.
std::string completePath(const std::string& path);

// The names in the path's folder that start with its last part, sorted.
std::vector<std::string> completionCandidates(const std::string& path);

// "~" or "~/..." with the home folder put in front; other paths as they are.
std::string expandHome(const std::string& path);

}  // namespace cli

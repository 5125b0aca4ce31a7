// The command's messages on standard error.
#pragma once

#include <string>

namespace cli {

// Writes one line of UTF-8 text to standard error. A Windows console is
// given it as characters, so names in any language show as they are.
void writeMessage(const std::string& line);

}  // namespace cli

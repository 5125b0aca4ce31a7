// Names and messages as the command shows them: a file name may hold any byte,
// and a control byte written raw would drive the user's terminal.
#pragma once

#include <string>

namespace cli {

// Control bytes (below 0x20, and 0x7F) as \xHH; every other byte as it is.
std::string printableText(const std::string& text);

}  // namespace cli

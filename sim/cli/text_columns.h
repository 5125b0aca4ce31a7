// Printable text (printableText's) in the columns of a terminal: a character
// takes one, two when the locale gives it two (CJK), none when it combines.
#pragma once

#include <string>

namespace cli {

int textColumns(const std::string& text);

// The head or the tail that fits in `columns`.
std::string firstColumns(const std::string& text, int columns);
std::string lastColumns(const std::string& text, int columns);

// Cut or filled with spaces to exactly `columns`.
std::string fitColumns(const std::string& text, int columns);

}  // namespace cli

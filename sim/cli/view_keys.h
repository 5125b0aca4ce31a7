// The keys of hexlume view with nothing focused: one list for the screen's
// hint lines, `view --help` and the README.
#pragma once

#include <string>
#include <vector>

namespace cli {

struct KeyHelp {
  const char* keys;    // as the user presses them, separated by single spaces
  const char* action;  // a word or two, short enough for the hint lines
};

const std::vector<KeyHelp>& viewerKeys();

// The list as lines of at most `width` columns, "keys action" two spaces apart.
std::vector<std::string> keyHintLines(int width);

// The whole of `hexlume view --help` after its usage line.
const char* viewHelp();

}  // namespace cli

// What the terminal can do, asked before curses takes it over.
#pragma once

#include <string>

namespace cli {

// Why the terminal cannot show the viewer, or empty when it can: it must move
// its cursor to any place (TERM=dumb cannot).
std::string terminalShortcoming();

}  // namespace cli

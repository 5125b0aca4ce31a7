// Standard input as a file the viewer can open by name and seek.
#pragma once

#include <stdexcept>
#include <string>

namespace cli {

// Something the command could not do before the viewer ran: main prints the
// message, exit 1.
struct CommandFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The name of a private copy of everything on standard input. The copy lives
// only as long as this process: it has no name in any folder, so nothing is
// left behind however the command ends, Ctrl-C and kill included.
std::string copyOfStandardInput();

}  // namespace cli

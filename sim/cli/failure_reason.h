// Why the viewer could not use a file, as the command can tell it from the
// file system: the viewer's own boxes say only that it could not.
#pragma once

#include <string>

#include "sim/host.h"

namespace cli {

// "not a file", "no such folder", "no such file", "name too long" or
// "permission denied" for a "Couldn't open" or "Couldn't write" box; ""
// for any other box, or when no reason shows.
std::string failureReason(const sim::Message& message);

// A name as a message shows it: one that fills the viewer's buffer may have
// been cut there in the middle of a character, which is then left out.
std::string shownName(const std::string& name);

}  // namespace cli

// Standard output as a file the viewer's print can name.
#pragma once

#include <string>

namespace cli {

// The name the print dialog is given for standard output. Windows has no name
// for it, so there it is a new temporary file's; or, when standard output is
// the viewed file, that file's own name, which the viewer then refuses by the
// rule every print keeps.
std::string standardOutputName(const std::string& viewedFile);

// After the print: standard output's own position moves past what was
// printed into it, or the temporary file's bytes are copied into it as they
// are and the file is removed. False when standard output took less.
bool finishStandardOutput();

}  // namespace cli

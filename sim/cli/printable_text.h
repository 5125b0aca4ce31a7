// Names and messages as the command shows them: a file name may hold any byte,
// and a control byte written raw would drive the user's terminal.
#pragma once

#include <cstddef>
#include <string>

namespace cli {

// Each UTF-8 character as it is, but for the controls (C0, DEL and C1, raw or
// encoded), which like every byte that is no part of a character show as \xHH.
std::string printableText(const std::string& text);

// The bytes of the UTF-8 character at `at`; 0 where the bytes there are none.
size_t characterLength(const std::string& text, size_t at);

}  // namespace cli

// The host's codes of the navigation keys, by the names a user knows them by.
#pragma once

#include <string>

namespace cli {

constexpr int kHostLeft = 0x1010;
constexpr int kHostRight = 0x1011;
constexpr int kHostUp = 0x1012;
constexpr int kHostDown = 0x1013;
constexpr int kHostPageUp = 0x1049;
constexpr int kHostPageDown = 0x1043;
constexpr int kHostHome = 0x1047;
constexpr int kHostEnd = 0x1041;

// Left Right Up Down PgUp PgDn Home End, in any case; 0 for other words.
int hostKeyNamed(const std::string& name);

}  // namespace cli

// The host's navigation keys, found by the names a user knows them by.
#pragma once

#include <string>

#include "host/codes.h"

namespace cli {

// Left Right Up Down PgUp PgDn Home End, in any case; 0 for other words.
int hostKeyNamed(const std::string& name);

}  // namespace cli

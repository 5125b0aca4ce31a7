/*
 * Looks up a navigation key's name without regard to case, using strcasecmp, and returns its host
 * key code, or 0 when no name matches.
 */
#include "sim/cli/host_keys.h"

#include <strings.h>

namespace cli {

int hostKeyNamed(const std::string& name) {
  static const struct {
    const char* name;
    int code;
  } kNames[] = {{"Left", kKeyLeft}, {"Right", kKeyRight}, {"Up", kKeyUp},
                {"Down", kKeyDown}, {"PgUp", kKeyPageUp}, {"PgDn", kKeyPageDown},
                {"Home", kKeyHome}, {"End", kKeyEnd}};
  for (const auto& entry : kNames)
    if (strcasecmp(name.c_str(), entry.name) == 0) return entry.code;
  return 0;
}

}  // namespace cli

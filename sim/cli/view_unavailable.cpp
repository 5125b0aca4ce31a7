// hexlume view where the command is built without a terminal library.
#include <cstdio>

#include "sim/cli/commands.h"

namespace cli {

int runView(const Arguments&) {
  std::fprintf(stderr,
               "hexlume view: this build has no terminal viewer; use shot, dump, find or chunks\n");
  return 2;
}

}  // namespace cli

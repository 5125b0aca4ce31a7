#include "sim/cli/commands.h"
namespace cli {
int runView(const Arguments&) { return 0; }
}  // namespace cli

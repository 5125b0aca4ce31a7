// The subcommands of the hexlume command. Each checks its whole command line
// first (a UsageError for anything wrong), then runs the viewer.
#pragma once

#include <string>
#include <vector>

#include "sim/cli/arguments.h"
#include "sim/cli/viewer_session.h"

namespace cli {

struct Command {
  const char* name;
  std::vector<OptionRule> options;
  const char* usage;  // one line
  const char* help;   // what it does and its options
  int (*run)(const Arguments& arguments);
};

int runView(const Arguments& arguments);
int runShot(const Arguments& arguments);
int runDump(const Arguments& arguments);
int runFind(const Arguments& arguments);
int runChunks(const Arguments& arguments);

// --plugin, which must exist, or the first of modulePlaces that does.
std::string modulePathFrom(const Arguments& arguments);
// The one FILE, which must exist and fit the file-name field. Where the command
// reads standard input, "-" is a private copy of it.
std::string viewedFileFrom(const Arguments& arguments, size_t positionalCount,
                           bool readsStandardInput = false);
// --type, --unsigned, --order and, where the command has it, --columns.
ViewSettings viewSettingsFrom(const Arguments& arguments);
// --at as the decimal text typed into the jump field.
std::string offsetFrom(const Arguments& arguments);

}  // namespace cli

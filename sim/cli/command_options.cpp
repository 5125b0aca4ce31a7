// Options more than one subcommand takes.
#include <cstdint>

#include "sim/cli/commands.h"

namespace cli {

std::string modulePathFrom(const Arguments& arguments) {
  std::string path = arguments.value("--plugin", moduleBesideExecutable());
  requireExistingFile(path);
  return path;
}

std::string viewedFileFrom(const Arguments& arguments, size_t positionalCount) {
  if (arguments.positionals.empty()) throw UsageError("no FILE given");
  if (arguments.positionals.size() > positionalCount)
    throw UsageError("unexpected argument '" + arguments.positionals[positionalCount] + "'");
  const std::string& path = arguments.positionals[0];
  requireFits(path, kNameCapacity, "FILE");
  requireExistingFile(path);
  return path;
}

ViewSettings viewSettingsFrom(const Arguments& arguments) {
  ViewSettings settings;
  settings.dataType =
      parseName(arguments.value("--type", "byte"), {kTypeNames, kTypeNames + 5}, "--type");
  settings.unsignedInts = arguments.has("--unsigned") ? 1 : 0;
  settings.byteOrder =
      parseName(arguments.value("--order", "intel"), {kOrderNames, kOrderNames + 2}, "--order");
  settings.columns =
      static_cast<int>(parseInteger(arguments.value("--columns", "16"), 1, 16, "--columns"));
  return settings;
}

std::string offsetFrom(const Arguments& arguments) {
  return std::to_string(parseInteger(arguments.value("--at", "0"), 0, INT64_MAX, "--at"));
}

}  // namespace cli

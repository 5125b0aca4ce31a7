// Options more than one subcommand takes.
#include <cstdint>

#include "sim/cli/commands.h"
#include "sim/cli/standard_input.h"

namespace cli {

std::string modulePathFrom(const Arguments& arguments) {
  if (arguments.has("--plugin")) {
    requireExistingFile(arguments.value("--plugin"));
    return arguments.value("--plugin");
  }
  const std::vector<std::string> places = modulePlaces();
  for (const std::string& place : places)
    if (isExistingFile(place)) return place;
  throw UsageError("cannot find the module file at " + places[0] + " nor at " + places[1]);
}

std::string viewedFileFrom(const Arguments& arguments, size_t positionalCount,
                           bool readsStandardInput) {
  if (arguments.positionals.empty()) throw UsageError("no FILE given");
  if (arguments.positionals.size() > positionalCount)
    throw UsageError("unexpected argument '" + arguments.positionals[positionalCount] + "'");
  const std::string& path = arguments.positionals[0];
  if (path == "-" && readsStandardInput) return copyOfStandardInput();
  requireFits(path, kNameCapacity, "FILE");
  requireExistingFile(path);
  return path;
}

ViewSettings viewSettingsFrom(const Arguments& arguments) {
  ViewSettings settings;
  settings.dataType =
      parseName(arguments.value("--type", "byte"), {kTypeNames, kTypeNames + 5}, "--type");
  settings.unsignedInts = arguments.has("--unsigned") ? 1 : 0;
  // Intel is little-endian and Motorola big-endian: either name is taken.
  int orderName = parseName(arguments.value("--order", "intel"),
                            {kOrderNames[0], kOrderNames[1], "little", "big"}, "--order");
  settings.byteOrder = orderName % 2;
  settings.columns =
      static_cast<int>(parseInteger(arguments.value("--columns", "16"), 1, 16, "--columns"));
  return settings;
}

std::string offsetFrom(const Arguments& arguments) {
  return std::to_string(parseInteger(arguments.value("--at", "0"), 0, INT64_MAX, "--at"));
}

}  // namespace cli

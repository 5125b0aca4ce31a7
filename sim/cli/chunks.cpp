// hexlume chunks: the chunk tree, printed by the viewer as a user prints it
// from its print dialog, for one file after the other.
#include <algorithm>
#include <cstdio>
#include <string>

#include "sim/cli/commands.h"
#include "sim/cli/message_output.h"
#include "sim/cli/print_request.h"
#include "sim/cli/printable_text.h"
#include "sim/cli/standard_input.h"
#include "sim/cli/standard_output.h"

namespace cli {

constexpr int kUnopenedStatus = 2;
// The box the viewer shows after a tree that lists a chunk with a problem.
constexpr const char* kChunksWithProblems = "Chunks with problems listed";

struct ChunksRequest {
  std::vector<std::string> files;
  bool check = false;
  std::string only;
};

// Each FILE as the viewer is to be given it: "-" is a copy of standard
// input, taken once; a FILE that is not there is said and left out.
static std::string viewedName(const std::string& file, std::string& standardInput) {
  if (file != "-") {
    requireFits(file, kNameCapacity, "FILE");
    requireFileToView(file);
    return file;
  }
  if (standardInput.empty()) standardInput = copyOfStandardInput();
  return standardInput;
}

// A tree with a problem is a tree listed; --check makes it count as one not.
static int listTree(Viewer& viewer, const ChunksRequest& request, const std::string& file) {
  if (!openFile(viewer, file)) return kUnopenedStatus;
  PrintChoices choices;
  choices.range = kRangeChunkTree;
  choices.only = request.only;
  PrintOutcome outcome = printThroughDialog(viewer, choices, file);
  auto told = std::remove_if(outcome.messages.begin(), outcome.messages.end(),
                             [](const sim::Message& message) {
                               return !message.error && message.text == kChunksWithProblems;
                             });
  const bool problems = told != outcome.messages.end();
  outcome.messages.erase(told, outcome.messages.end());
  // No chunks known, a read that failed, a file changed under the listing.
  const bool failed = !outcome.messages.empty();
  relayMessageList(outcome.messages);
  if (outcome.endStatus) return *outcome.endStatus;
  return failed || (request.check && problems) ? 1 : 0;
}

static int listChunks(Viewer& viewer, const ChunksRequest& request) {
  int worst = 0;
  std::string standardInput;
  for (const std::string& file : request.files) {
    int status = 0;
    try {
      const std::string name = viewedName(file, standardInput);
      if (request.files.size() > 1) std::printf("%s:\n", printableText(file).c_str());
      status = listTree(viewer, request, name);
    } catch (const UnopenedFile& unopened) {
      writeMessage("hexlume chunks: " + printableText(unopened.what()));
      status = kUnopenedStatus;
    }
    if (status == kClosedOutputStatus) return status;
    worst = std::max(worst, status);
  }
  const OutputEnd end = finishTextOutput();
  if (end != OutputEnd::Written) return end == OutputEnd::ReaderGone ? kClosedOutputStatus : 1;
  return worst;
}

int runChunks(const Arguments& arguments) {
  ChunksRequest request;
  if (arguments.positionals.empty()) throw UsageError("no FILE given");
  request.files = arguments.positionals;
  request.check = arguments.has("--check");
  request.only = arguments.value("--only");
  if (arguments.has("--only") && request.only.empty()) throw UsageError("--only needs an ID");
  requireFits(request.only, kNameCapacity, "--only");
  if (!requireStandardOutput()) return 1;
  return withViewerOpen(modulePathFrom(arguments), [&request](Viewer& viewer) {
    paintOnly(sim::Area{});
    return listChunks(viewer, request);
  });
}

}  // namespace cli

// hexlume dump: the print dialog filled in as a user would, writing to a file
// or to standard output.
#include <cstdio>
#include <sstream>

#include "sim/cli/commands.h"
#include "sim/cli/message_output.h"
#include "sim/cli/print_request.h"
#include "sim/cli/standard_output.h"

namespace cli {

struct DumpRequest {
  std::string file;
  ViewSettings settings;
  std::string offset;
  PrintChoices print;
};

static int parseFields(const std::string& text) {
  int fields = 0;
  std::istringstream names(text);
  std::string name;
  while (std::getline(names, name, ','))
    fields |= 1 << parseName(name, {"pos", "buf", "text"}, "--fields");
  return fields;
}

static DumpRequest dumpRequestFrom(const Arguments& arguments) {
  DumpRequest request;
  request.file = viewedFileFrom(arguments, 1, true);
  request.settings = viewSettingsFrom(arguments);
  request.offset = offsetFrom(arguments);
  // A page starts at --at, so --at alone means the page; the whole file
  // starts at 0; a chunk is the one holding --at.
  request.print.range =
      parseName(arguments.value("--range", arguments.has("--at") ? "page" : "file"),
                {"page", "file", "chunk"}, "--range");
  if (arguments.has("--at") && request.print.range == kRangeFile)
    throw UsageError("--at gives the page to print; --range file prints from offset 0");
  request.print.fields = parseFields(arguments.value("--fields", "pos,buf,text"));
  request.print.mode = arguments.has("--append") ? 1 : 0;
  if (arguments.has("--comment")) request.print.comment = arguments.value("--comment");
  requireFits(arguments.value("--comment"), 256, "--comment");
  // A name too long for the dialog's File field is the viewer's to refuse.
  request.print.output = arguments.value("-o", "-");
  if (request.print.output.empty()) throw UsageError("-o needs a file name");
  return request;
}

static int printDump(Viewer& viewer, const DumpRequest& request) {
  if (!openFile(viewer, request.file)) return 2;
  applySettings(viewer, request.settings);
  jumpTo(viewer, request.offset);
  const PrintOutcome outcome = printThroughDialog(viewer, request.print, request.file);
  const bool failed = relayMessageList(outcome.messages);
  if (outcome.endStatus) return *outcome.endStatus;
  return failed ? 1 : 0;
}

int runDump(const Arguments& arguments) {
  DumpRequest request = dumpRequestFrom(arguments);
  if (request.print.output == "-" && !requireStandardOutput()) return 1;
  return withViewerOpen(modulePathFrom(arguments), [&request](Viewer& viewer) {
    paintOnly(sim::Area{});
    return printDump(viewer, request);
  });
}

}  // namespace cli

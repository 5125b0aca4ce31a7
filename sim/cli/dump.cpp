// hexlume dump: the print dialog filled in as a user would, writing to a file
// or, through a file of the command's own that it copies on, to standard output.
#include <cstdio>
#include <sstream>

#include "sim/cli/commands.h"
#include "sim/cli/message_output.h"
#include "sim/cli/standard_output.h"

namespace cli {

struct DumpRequest {
  std::string file;
  std::string output;  // the path typed into the dialog's File field
  bool toStandardOutput = false;
  ViewSettings settings;
  std::string offset;
  int range = 1;   // 0 page, 1 file
  int mode = 0;    // 0 write, 1 append
  int fields = 7;  // position 1, buffer 2, printable 4
  bool hasComment = false;
  std::string comment;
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
  // A page starts at --at, so --at alone means the page; the whole file starts at 0.
  request.range = parseName(arguments.value("--range", arguments.has("--at") ? "page" : "file"),
                            {"page", "file"}, "--range");
  if (arguments.has("--at") && request.range == 1)
    throw UsageError("--at gives the page to print; --range file prints from offset 0");
  request.fields = parseFields(arguments.value("--fields", "pos,buf,text"));
  request.mode = arguments.has("--append") ? 1 : 0;
  request.hasComment = arguments.has("--comment");
  request.comment = arguments.value("--comment");
  requireFits(request.comment, 256, "--comment");
  request.output = arguments.value("-o", "-");
  if (request.output.empty()) throw UsageError("-o needs a file name");
  // A name too long for the dialog's File field is the viewer's to refuse.
  request.toStandardOutput = request.output == "-";
  return request;
}

static void fillPrintDialog(sim::Panel& dialog, const DumpRequest& request,
                            const std::string& output) {
  auto control = [&dialog](const char* label) { return sim::findControlByLabel(dialog, label); };
  sim::setText(*control("File"), output);
  sim::setValue(*control("Range"), request.range);
  sim::setValue(*control("Mode"), request.mode);
  sim::setValue(*control("Position"), request.fields & 1);
  sim::setValue(*control("Buffer"), (request.fields >> 1) & 1);
  sim::setValue(*control("Printable"), (request.fields >> 2) & 1);
  if (request.hasComment) sim::setText(*control("Comment"), request.comment);
}

static bool isPrintDialog(sim::Panel& dialog) {
  for (const char* label : {"File", "Range", "Mode", "Position", "Buffer", "Printable", "Comment"})
    if (!sim::findControlByLabel(dialog, label)) return false;
  return true;
}

static int printThroughDialog(Viewer& viewer, const DumpRequest& request) {
  if (!openFile(viewer, request.file)) return 1;
  applySettings(viewer, request.settings);
  jumpTo(viewer, request.offset);
  const std::string output =
      request.toStandardOutput ? startOutputRelay(request.file) : request.output;
  if (output.empty()) {
    writeMessage("hexlume: cannot write to standard output");
    return 1;
  }
  bool dialogFilled = false;
  sim::queueDriver(sim::currentHost(), [&](sim::Panel& dialog) {
    if (!isPrintDialog(dialog)) return 0;
    fillPrintDialog(dialog, request, output);
    dialogFilled = true;
    return 1;
  });
  pressKey(viewer, 'p');
  sim::currentHost().drivers.clear();
  const OutputEnd end = request.toStandardOutput ? finishOutputRelay() : OutputEnd::Written;
  if (end != OutputEnd::Written) {
    // The print's own failure to write follows from this one, and names the
    // command's file, which the user never gave.
    takeNewMessages();
    const std::string message = relayEndMessage(end);
    if (!message.empty()) writeMessage(message);
    return end == OutputEnd::ReaderGone ? kClosedOutputStatus : 1;
  }
  const bool failed = relayMessages();
  if (!dialogFilled) {
    writeMessage("hexlume: the viewer showed no print dialog");
    return 1;
  }
  return failed ? 1 : 0;
}

int runDump(const Arguments& arguments) {
  DumpRequest request = dumpRequestFrom(arguments);
  if (request.toStandardOutput && !requireStandardOutput()) return 1;
  return withViewerOpen(modulePathFrom(arguments),
                        [&request](Viewer& viewer) { return printThroughDialog(viewer, request); });
}

}  // namespace cli

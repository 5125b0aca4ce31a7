// hexlume find: the viewer's own search, its hits printed by the viewer.
#include <cctype>
#include <cinttypes>
#include <cstdio>

#include "sim/cli/commands.h"
#include "sim/cli/message_output.h"
#include "sim/cli/print_request.h"
#include "sim/cli/printable_text.h"
#include "sim/cli/standard_output.h"

namespace cli {

// As grep: a file that cannot be searched is not a file without hits.
constexpr int kUnopenedStatus = 2;

struct FindRequest {
  std::string file;
  std::string pattern;
  int mode = 0;  // 0 text, 1 hex, 2 current
  ViewSettings settings;
  std::string offset;
  bool all = false;
};

// The viewer pairs hex digits into bytes, and a slash takes the next character
// as it is; a digit left without a pair is dropped. Says so, since the search
// then looks for fewer bytes than the user may think.
static void warnOfUnpairedHexDigits(const std::string& pattern) {
  int bytes = 0, digits = 0, dropped = 0;
  for (size_t at = 0; at < pattern.size(); ++at) {
    if (pattern[at] == '/') {
      if (at + 1 == pattern.size()) break;
      dropped += digits % 2;
      digits = 0;
      ++bytes, ++at;
    } else if (std::isxdigit(static_cast<unsigned char>(pattern[at]))) {
      bytes += ++digits % 2 == 0;
    }
  }
  dropped += digits % 2;
  const std::string shown = "'" + printableText(pattern) + "'";
  if (bytes == 0)
    writeMessage("hexlume find: warning: " + shown +
                 " holds no complete byte, so nothing is searched");
  else if (dropped > 0)
    writeMessage("hexlume find: warning: " + std::to_string(dropped) + " hex digit" +
                 (dropped == 1 ? "" : "s") + " without a pair in " + shown +
                 (dropped == 1 ? " is" : " are") + " not searched");
}

static FindRequest findRequestFrom(const Arguments& arguments) {
  FindRequest request;
  if (arguments.positionals.size() < 2) throw UsageError("FILE and PATTERN are both needed");
  request.file = viewedFileFrom(arguments, 2, true);
  request.pattern = arguments.positionals[1];
  if (request.pattern.empty()) throw UsageError("PATTERN is empty");
  // The search field holds 63 characters; a longer pattern would be searched cut short.
  requireFits(request.pattern, 64, "PATTERN");
  request.mode = parseName(arguments.value("--mode", "text"), {"text", "hex", "current"}, "--mode");
  request.settings = viewSettingsFrom(arguments);
  if (request.mode == 1 || (request.mode == 2 && request.settings.dataType == 0))
    warnOfUnpairedHexDigits(request.pattern);
  request.offset = offsetFrom(arguments);
  request.all = arguments.has("--all");
  return request;
}

// The hits are the viewer's hit list, printed from its print dialog: every
// hit the search would step through, or the first one alone.
static int searchInViewer(Viewer& viewer, const FindRequest& request) {
  if (!openFile(viewer, request.file)) return kUnopenedStatus;
  applySettings(viewer, request.settings);
  pressKey(viewer, "thc"[request.mode]);
  jumpTo(viewer, request.offset);
  sim::setText(*viewer.searchField, request.pattern);
  PrintChoices choices;
  choices.range = kRangeSearchHits;
  choices.only = request.all ? "" : "1";
  const PrintOutcome outcome = printThroughDialog(viewer, choices, request.file);
  // "Search string not found." when there is no hit, or a box saying that
  // the file could not be read on.
  const bool nothingOrFailed = !outcome.messages.empty();
  relayMessageList(outcome.messages);
  if (outcome.endStatus) return *outcome.endStatus;
  return nothingOrFailed ? 1 : 0;
}

int runFind(const Arguments& arguments) {
  FindRequest request = findRequestFrom(arguments);
  if (!requireStandardOutput()) return 1;
  return withViewerOpen(modulePathFrom(arguments), [&request](Viewer& viewer) {
    paintOnly(sim::Area{});
    return searchInViewer(viewer, request);
  });
}

}  // namespace cli

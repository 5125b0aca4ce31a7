// hexlume find: the viewer's own search, pressed again for every further hit.
#include <cctype>
#include <cinttypes>
#include <cstdio>

#include "sim/cli/commands.h"
#include "sim/cli/message_output.h"
#include "sim/cli/printable_text.h"
#include "sim/cli/standard_output.h"

namespace cli {

constexpr const char* kNotFound = "Search string not found.";
// As grep: a caller must tell hits that could not be written from no hit.
constexpr int kOutputFailedStatus = 2;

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

static int searchInViewer(Viewer& viewer, const FindRequest& request) {
  // Each hit redraws the page, but only its first offset is ever looked at.
  paintOnly(firstOffsetCells(viewer));
  if (!openFile(viewer, request.file)) return 1;
  applySettings(viewer, request.settings);
  pressKey(viewer, "thc"[request.mode]);
  jumpTo(viewer, request.offset);
  sim::setText(*viewer.searchField, request.pattern);
  const std::vector<sim::Message>& messages = sim::currentHost().messages;
  int hits = 0;
  do {
    size_t shown = messages.size();
    pressKey(viewer, 's');
    // "Not found", or a box saying that the file could not be read on.
    if (messages.size() > shown) {
      // After hits, no further one is the end of the list, not an error.
      if (hits > 0 && messages.back().text == kNotFound) takeNewMessages();
      break;
    }
    std::printf("%" PRId64 "\n", shownOffset(viewer));
    ++hits;
  } while (request.all && !std::ferror(stdout));
  const bool failed = relayMessages();
  const OutputEnd end = finishTextOutput();
  if (end != OutputEnd::Written)
    return end == OutputEnd::ReaderGone ? kClosedOutputStatus : kOutputFailedStatus;
  return hits > 0 && !failed ? 0 : 1;
}

int runFind(const Arguments& arguments) {
  FindRequest request = findRequestFrom(arguments);
  if (!requireStandardOutput()) return kOutputFailedStatus;
  return withViewerOpen(modulePathFrom(arguments),
                        [&request](Viewer& viewer) { return searchInViewer(viewer, request); });
}

}  // namespace cli

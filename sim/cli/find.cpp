// hexlume find: the viewer's own search, pressed again for every further hit.
#include <cinttypes>
#include <cstdio>

#include "sim/cli/commands.h"

namespace cli {

struct FindRequest {
  std::string file;
  std::string pattern;
  int mode = 0;  // 0 text, 1 hex, 2 current
  ViewSettings settings;
  std::string offset;
  bool all = false;
};

static FindRequest findRequestFrom(const Arguments& arguments) {
  FindRequest request;
  if (arguments.positionals.size() < 2) throw UsageError("FILE and PATTERN are both needed");
  request.file = viewedFileFrom(arguments, 2);
  request.pattern = arguments.positionals[1];
  if (request.pattern.empty()) throw UsageError("PATTERN is empty");
  // The search field holds 63 characters; a longer pattern would be searched cut short.
  requireFits(request.pattern, 64, "PATTERN");
  request.mode = parseName(arguments.value("--mode", "text"), {"text", "hex", "current"}, "--mode");
  request.settings = viewSettingsFrom(arguments);
  request.offset = offsetFrom(arguments);
  request.all = arguments.has("--all");
  return request;
}

static int searchInViewer(Viewer& viewer, const FindRequest& request) {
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
    if (messages.size() > shown) break;
    std::printf("%" PRId64 "\n", shownOffset(viewer));
    ++hits;
  } while (request.all);
  const bool failed = relayMessages();
  return hits > 0 && !failed ? 0 : 1;
}

int runFind(const Arguments& arguments) {
  FindRequest request = findRequestFrom(arguments);
  return runViewer(modulePathFrom(arguments),
                   [&request](Viewer& viewer) { return searchInViewer(viewer, request); });
}

}  // namespace cli

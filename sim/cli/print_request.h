// A print asked of the viewer as a user asks it: the print dialog filled in
// and confirmed, into a named file or standard output. The dump, the chunk
// tree and the hit list all come this way, written by the module.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/cli/viewer_session.h"

namespace cli {

// The Range items, in the dialog's order.
enum PrintRangeItem { kRangePage, kRangeFile, kRangeChunk, kRangeChunkTree, kRangeSearchHits };

struct PrintChoices {
  int range = kRangeFile;
  int mode = 0;    // 0 write, 1 append
  int fields = 7;  // position 1, buffer 2, printable 4
  std::optional<std::string> comment;
  std::string only;          // the Only field
  std::string output = "-";  // the File field; "-" for standard output
};

// What came of a print: the messages the viewer showed, or the status the
// command ends with when standard output ended the print (said already).
struct PrintOutcome {
  std::optional<int> endStatus;
  std::vector<sim::Message> messages;
};

PrintOutcome printThroughDialog(Viewer& viewer, const PrintChoices& choices,
                                const std::string& viewedFile);

}  // namespace cli

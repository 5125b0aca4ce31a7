// hexlume shot: the panel after a few user actions, as a picture and as text
// read back from its pixels.
#include <cstdint>
#include <cstdio>

#include "sim/cli/commands.h"
#include "sim/cli/message_output.h"
#include "sim/cli/printable_text.h"
#include "sim/cli/standard_output.h"
#include "sim/platform.h"

namespace cli {

// The jump and search texts are typed into the viewer only when their flags are set. The keys are
// pressed in order. An empty picture name means no picture is written.
struct ShotRequest {
  std::string file;
  bool hasJump = false, hasSearch = false, text = false;
  std::string jump, search, picture;
  std::vector<int> keys;
};

// FILE is the first argument. UsageError is thrown when -o comes with no name, when neither -o nor
// --text is given, or when a build without pictures is asked for one.
static ShotRequest shotRequestFrom(const Arguments& arguments) {
  ShotRequest request;
  request.file = viewedFileFrom(arguments, 1);
  request.hasJump = arguments.has("--jump");
  // The jump field reads decimal; the command reads every number one way.
  if (request.hasJump)
    request.jump =
        std::to_string(parseInteger(arguments.value("--jump"), INT64_MIN, INT64_MAX, "--jump"));
  request.hasSearch = arguments.has("--search");
  request.search = arguments.value("--search");
  requireFits(request.search, 64, "--search");
  request.keys = parseKeys(arguments.value("--keys"));
  request.picture = arguments.value("-o");
  if (arguments.has("-o") && request.picture.empty()) throw UsageError("-o needs a file name");
  request.text = arguments.has("--text");
  if (request.picture.empty() && !request.text)
    throw UsageError("give -o PANEL.png, --text or both");
#ifdef HEXLUME_NO_PICTURES
  if (!request.picture.empty()) throw UsageError("this build writes no pictures");
#endif
  return request;
}

// A cell read back as a glyph gives its character and an unknown one gives '?', so pixels that
// could not be read stay apart from blank cells, which show as spaces.
static char cellText(const sim::CanvasCell& cell) {
  switch (cell.state) {
    case sim::CellState::Glyph:
      return cell.character;
    case sim::CellState::Unknown:
      return '?';
    default:
      return ' ';
  }
}

static void printCanvasText(Viewer& viewer) {
  sim::CanvasGrid grid = sim::readCanvas(*viewer.panel, *viewer.dumpCanvas);
  // Rows and cells are counted from 1 up to kCanvasRows and kCanvasCells inclusive.
  for (int row = 1; row <= sim::kCanvasRows; ++row) {
    std::string line;
    for (int cell = 1; cell <= sim::kCanvasCells; ++cell) line += cellText(grid.cells[row][cell]);
    // Trailing spaces go. On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to
    // 0, so the whole line is erased and an empty line is printed.
    line.erase(line.find_last_not_of(' ') + 1);
    std::printf("%s\n", line.c_str());
  }
  std::printf("size: %s\ndate: %s\nmod: %s\nslider: %d\n", viewer.sizeInfo->text.c_str(),
              viewer.dateInfo->text.c_str(), viewer.modInfo->text.c_str(),
              viewer.scrollSlider->value);
  const InfoRowShown row = readInfoRow(viewer, true);
  std::printf("chunk: %s\nfield: %s\nvalues intel: %s\nvalues motorola: %s\n",
              row.chunkLine.c_str(), row.fieldLine.c_str(), row.intelValues.c_str(),
              row.motorolaValues.c_str());
}

#ifndef HEXLUME_NO_PICTURES
// The picture never replaces the viewed file, however either is named: the
// output is emptied only once its identity shows it is not the file the
// viewer holds open, as the viewer's own print does.
static bool writePanelPicture(Viewer& viewer, const ShotRequest& request) {
  // The name is shown through printableText, so control bytes in it never reach the terminal.
  const std::string shownName = printableText(request.picture);
  bool isViewed = false;
  // When isViewed is set, nothing is written and the call returns false, which makes the command
  // end with 1.
  FILE* out = sim::openOutputApartFrom(request.picture, isViewed);
  if (isViewed) {
    writeMessage("hexlume: Can't write the picture into the file being viewed " + shownName);
    return false;
  }
  bool written = out && sim::writePicture(viewer.panel->framebuffer, out);
  // A failed fclose also counts as a failed write, since buffered bytes may not have reached the
  // file.
  if (out && std::fclose(out) != 0) written = false;
  if (!written) writeMessage("hexlume: cannot write " + shownName);
  return written;
}
#endif

static int takeShot(Viewer& viewer, const ShotRequest& request) {
  // This returns 2, the status of a usage error.
  if (!openFile(viewer, request.file)) return 2;  // as a usage error: the FILE cannot be viewed
  if (request.hasJump) sim::changeText(*viewer.jumpField, request.jump);
  if (request.hasSearch) sim::changeText(*viewer.searchField, request.search);
  forgetCalls();
  for (int key : request.keys) pressKey(viewer, key);
  // A failure reported by relayMessages does not stop the picture or the text. It only turns the
  // final status into 1.
  const bool failed = relayMessages();
#ifndef HEXLUME_NO_PICTURES
  if (!request.picture.empty() && !writePanelPicture(viewer, request)) return 1;
#endif
  if (request.text) {
    printCanvasText(viewer);
    const OutputEnd end = finishTextOutput();
    // When the reader has gone, kClosedOutputStatus (128 + 13 = 141) is returned. Any other
    // failure returns 1.
    if (end != OutputEnd::Written) return end == OutputEnd::ReaderGone ? kClosedOutputStatus : 1;
  }
  return failed ? 1 : 0;
}

int runShot(const Arguments& arguments) {
  ShotRequest request = shotRequestFrom(arguments);
  // Standard output is checked before the viewer opens, and only when --text asks for text on it.
  if (request.text && !requireStandardOutput()) return 1;
  return withViewerOpen(modulePathFrom(arguments),
                        [&request](Viewer& viewer) { return takeShot(viewer, request); });
}

}  // namespace cli

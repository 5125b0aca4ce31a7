// What a user does in the viewer panel and what they read off it, shared by
// the acceptance tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/acceptance/viewer_fixture.h"

inline void jump(sim::Panel& panel, const std::string& text, int mode = 0) {
  sim::setValue(viewerControl(panel, kJumpModePopup), mode);
  sim::changeText(viewerControl(panel, kJumpField), text);
}

inline void jumpTo(sim::Panel& panel, int64_t offset) { jump(panel, std::to_string(offset)); }

// The first row's printable characters, without the blanks after them.
inline std::string firstRowText(sim::Panel& panel) {
  std::string row = shownPage(panel).printable.text[0];
  return row.erase(row.find_last_not_of(' ') + 1);
}

// Glyph copies and boxes the module has drawn so far: a redraw adds to it.
inline size_t drawingCalls(const sim::Host& host) {
  return sim::callsTo(host, "raster.blitPanel").size() + sim::callsTo(host, "draw.drawBox").size();
}

// Boxes drawn on the dump canvas so far; the row below the controls clears
// its own cells with boxes too, and is not counted.
inline size_t dumpCanvasBoxes(const sim::Host& host, sim::Panel& panel) {
  const int bottom = sim::hotY(viewerControl(panel, kDumpCanvas)) + 390;
  size_t count = 0;
  for (const sim::HostCall* box : sim::callsTo(host, "draw.drawBox"))
    count += box->numbers.at(2) < bottom;
  return count;
}

inline std::string textOf(sim::Panel& panel, ViewerControl which) {
  return viewerControl(panel, which).text;
}

inline int valueOf(sim::Panel& panel, ViewerControl which) {
  return viewerControl(panel, which).value;
}

// A file of the given size whose bytes are never written: it costs no disk
// where the file system keeps holes.
inline std::string makeSparseFile(const std::string& name, int64_t size) {
  std::string path = testPath(name);
  std::ofstream(path, std::ios::binary | std::ios::trunc).close();
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
  return path;
}

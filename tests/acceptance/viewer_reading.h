// What a user reads off the viewer and its outputs, shared by the tests that
// drive it: the controls by their creation order, the page as the canvas
// shows it, and the lines of an output file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "sim/host.h"

// Controls of the viewer panel, in the order the module adds them.
enum ViewerControl {
  kFileNameField,
  kDumpCanvas,
  kDateInfo,
  kTypePopup,
  kUnsignedToggle,
  kByteOrderPopup,
  kColumnsSlider,
  kJumpField,
  kSearchButton,
  kModInfo,
  kScrollSlider,
  kSizeInfo,
  kJumpModePopup,
  kSearchField,
  kSearchModePopup,
  kIconCanvas,
  kNewButton,
  kInfoRow,  // the row below the seventeen: the chunk line and the values
  kViewerControlCount
};

inline sim::Control& viewerControl(sim::Panel& panel, ViewerControl which) {
  return *panel.controls.at(which);
}

inline sim::CanvasPage shownPage(sim::Panel& panel) {
  return sim::readCanvasPage(panel, viewerControl(panel, kDumpCanvas));
}

// The offset of the first byte on the page, as the offsets column shows it.
inline int64_t shownOffset(sim::Panel& panel) {
  return std::stoll(shownPage(panel).offsets.text.at(0));
}

// Rows of the page that show any byte.
inline int shownRows(sim::Panel& panel) {
  int rows = 0;
  for (const std::string& row : shownPage(panel).offsets.text)
    rows += row.find_first_not_of(' ') != row.npos;
  return rows;
}

// The lines of a file the viewer wrote, its end of line taken off each.
inline std::vector<std::string> linesOf(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The bytes of the values as this machine holds them, one after another.
template <typename T>
std::string bytesOf(std::initializer_list<T> values) {
  std::string bytes;
  for (T value : values) bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  return bytes;
}

// One line of text edited as in a shell: a cursor that moves, deletes either
// side of it, Ctrl-U and Ctrl-W; the first key typed after the line is taken
// up replaces it, as in a GUI field. Serves the panel's text fields and the
// requester's path prompt.
#pragma once

#include <cstddef>
#include <string>

namespace cli {

struct LineEditor {
  std::string text;
  size_t cursor = 0;         // a byte index, 0 .. text.size()
  size_t capacity = 0;       // the most characters the line takes; 0 for no limit
  bool replaceNext = false;  // the next character typed replaces the whole text
};

// Takes up `text` with the cursor at its end, the next character replacing it.
void startEditing(LineEditor& line, const std::string& text, size_t capacity);

// Applies an editing key; false for keys that do not edit (Enter, Tab, Esc...).
bool editLine(LineEditor& line, int key);

// Puts `text` in the line as typed, cursor at its end, cut to the capacity.
void replaceLine(LineEditor& line, const std::string& text);

// The part of the text shown in `width` columns, keeping the cursor in view;
// `cursorColumn` receives the cursor's column within it.
std::string visibleLine(const LineEditor& line, int width, int& cursorColumn);

}  // namespace cli

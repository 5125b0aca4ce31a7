#include "sim/cli/line_editor.h"

#include <curses.h>

#include <algorithm>

namespace cli {

constexpr int kKeyCtrlA = 1;
constexpr int kKeyCtrlE = 5;
constexpr int kKeyCtrlU = 21;
constexpr int kKeyCtrlW = 23;

void startEditing(LineEditor& line, const std::string& text, size_t capacity) {
  line.capacity = capacity;
  replaceLine(line, text);
  line.replaceNext = true;
}

void replaceLine(LineEditor& line, const std::string& text) {
  line.text =
      line.capacity > 0 && text.size() > line.capacity ? text.substr(0, line.capacity) : text;
  line.cursor = line.text.size();
  line.replaceNext = false;
}

static bool isWordEnd(char character) { return character == ' ' || character == '/'; }

static size_t startOfWordBefore(const std::string& text, size_t cursor) {
  size_t start = cursor;
  while (start > 0 && isWordEnd(text[start - 1])) --start;
  while (start > 0 && !isWordEnd(text[start - 1])) --start;
  return start;
}

static bool insertCharacter(LineEditor& line, char character) {
  if (line.replaceNext) {
    line.text.clear();
    line.cursor = 0;
  }
  if (line.capacity > 0 && line.text.size() >= line.capacity) return false;
  line.text.insert(line.cursor++, 1, character);
  return true;
}

static bool isBackspace(int key) { return key == KEY_BACKSPACE || key == 127 || key == 8; }

bool editLine(LineEditor& line, int key) {
  std::string& text = line.text;
  size_t& cursor = line.cursor;
  if (key >= 32 && key < 127) {
    if (!insertCharacter(line, static_cast<char>(key))) beep();
  } else if (line.replaceNext && (isBackspace(key) || key == KEY_DC)) {
    text.clear();
    cursor = 0;
  } else if (isBackspace(key)) {
    if (cursor > 0) text.erase(--cursor, 1);
  } else if (key == KEY_DC) {
    if (cursor < text.size()) text.erase(cursor, 1);
  } else if (key == KEY_LEFT) {
    cursor -= cursor > 0;
  } else if (key == KEY_RIGHT) {
    cursor += cursor < text.size();
  } else if (key == KEY_HOME || key == kKeyCtrlA) {
    cursor = 0;
  } else if (key == KEY_END || key == kKeyCtrlE) {
    cursor = text.size();
  } else if (key == kKeyCtrlU) {
    text.erase(0, cursor);
    cursor = 0;
  } else if (key == kKeyCtrlW) {
    size_t start = startOfWordBefore(text, cursor);
    text.erase(start, cursor - start);
    cursor = start;
  } else {
    return false;
  }
  line.replaceNext = false;
  return true;
}

std::string visibleLine(const LineEditor& line, int width, int& cursorColumn) {
  size_t room = static_cast<size_t>(std::max(width, 1));
  size_t start = line.cursor >= room ? line.cursor - room + 1 : 0;
  cursorColumn = static_cast<int>(line.cursor - start);
  return line.text.substr(start, room);
}

}  // namespace cli

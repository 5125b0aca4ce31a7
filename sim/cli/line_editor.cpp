/*
 * A line editor works on a LineEditor's text, its byte cursor and its replaceNext flag.
 * startEditing loads text so that the first typed character replaces it. editLine applies curses
 * key codes, moving and deleting by whole characters as characterLength reports them. visibleLine
 * cuts the line to a width around the cursor for drawing.
 */
#include "sim/cli/line_editor.h"

#include <curses.h>

#include <algorithm>

#include "sim/cli/printable_text.h"
#include "sim/cli/text_columns.h"

namespace cli {

// Control keys arrive as their ASCII codes, the letter's place in the alphabet.
constexpr int kKeyCtrlA = 1;
constexpr int kKeyCtrlE = 5;
constexpr int kKeyCtrlU = 21;
constexpr int kKeyCtrlW = 23;

void startEditing(LineEditor& line, const std::string& text, size_t capacity) {
  line.capacity = capacity;
  replaceLine(line, text);
  // Set after replaceLine, which clears the flag.
  line.replaceNext = true;
}

void replaceLine(LineEditor& line, const std::string& text) {
  line.text =
      line.capacity > 0 && text.size() > line.capacity ? text.substr(0, line.capacity) : text;
  line.cursor = line.text.size();
  line.replaceNext = false;
}

static bool isWordEnd(char character) { return character == ' ' || character == '/'; }

// Skips separators, then the word before them. For "ab/cd/" with the cursor at 6, it stops at 3,
// so Ctrl-W erases "cd/".
static size_t startOfWordBefore(const std::string& text, size_t cursor) {
  size_t start = cursor;
  while (start > 0 && isWordEnd(text[start - 1])) --start;
  while (start > 0 && !isWordEnd(text[start - 1])) --start;
  return start;
}

static bool insertCharacter(LineEditor& line, char character) {
  // The text is cleared before the capacity check, so a full line can still be replaced by typing.
  if (line.replaceNext) {
    line.text.clear();
    line.cursor = 0;
  }
  // A full line refuses the character, and editLine beeps.
  if (line.capacity > 0 && line.text.size() >= line.capacity) return false;
  line.text.insert(line.cursor++, 1, character);
  return true;
}

// The cursor moves, and deletes, by whole characters.
static size_t characterAfter(const std::string& text, size_t cursor) {
  if (cursor >= text.size()) return cursor;
  return cursor + std::max<size_t>(characterLength(text, cursor), 1);
}

static size_t characterBefore(const std::string& text, size_t cursor) {
  // Looks back up to 4 bytes for a multibyte character ending exactly at the cursor; otherwise it
  // steps back one byte.
  for (size_t start = cursor > 4 ? cursor - 4 : 0; start < cursor; ++start)
    if (characterAfter(text, start) == cursor && characterLength(text, start) > 1) return start;
  return cursor > 0 ? cursor - 1 : 0;
}

static bool isBackspace(int key) { return key == KEY_BACKSPACE || key == 127 || key == 8; }

bool editLine(LineEditor& line, int key) {
  std::string& text = line.text;
  size_t& cursor = line.cursor;
  // Bytes from 0x80 on are the parts of a character typed in UTF-8.
  if ((key >= 32 && key < 127) || (key >= 0x80 && key <= 0xFF)) {
    if (!insertCharacter(line, static_cast<char>(key))) beep();
  } else if (line.replaceNext && (isBackspace(key) || key == KEY_DC)) {
    text.clear();
    cursor = 0;
  } else if (isBackspace(key)) {
    size_t start = characterBefore(text, cursor);
    text.erase(start, cursor - start);
    cursor = start;
  } else if (key == KEY_DC) {
    text.erase(cursor, characterAfter(text, cursor) - cursor);
  } else if (key == KEY_LEFT) {
    cursor = characterBefore(text, cursor);
  } else if (key == KEY_RIGHT) {
    cursor = characterAfter(text, cursor);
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
  // Any edit, even a cursor move, ends replace mode, so typing after Left inserts instead of
  // replacing.
  line.replaceNext = false;
  return true;
}

std::string visibleLine(const LineEditor& line, int width, int& cursorColumn) {
  int room = std::max(width, 1);
  // The text before the cursor gets room - 1 columns, which keeps a column for the cursor. With
  // width 10 and the cursor at the end of a long line, the last 9 columns show and cursorColumn is
  // 9.
  std::string before = lastColumns(printableText(line.text.substr(0, line.cursor)), room - 1);
  cursorColumn = textColumns(before);
  return before + firstColumns(printableText(line.text.substr(line.cursor)), room - cursorColumn);
}

}  // namespace cli

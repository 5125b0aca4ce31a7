/*
 * Measures and cuts text by terminal columns. columnsAt decodes one character with mbrtowc and
 * asks wcwidth for its width. The other functions walk the text one character at a time with it.
 * Undecodable bytes and characters wcwidth rejects count as one column, so no width is ever
 * negative.
 */
#include "sim/cli/text_columns.h"

#include <cwchar>

#include "sim/cli/printable_text.h"

namespace cli {

// The columns of the character at `at`, and its `length` in bytes.
static int columnsAt(const std::string& text, size_t at, size_t& length) {
  length = characterLength(text, at);
  // A zero length still advances one byte, so the callers' loops always move forward.
  if (length == 0) {
    length = 1;
    return 1;
  }
  std::mbstate_t state{};
  wchar_t character = 0;
  if (std::mbrtowc(&character, text.data() + at, length, &state) != length) return 1;
  int columns = wcwidth(character);
  return columns < 0 ? 1 : columns;
}

int textColumns(const std::string& text) {
  int columns = 0;
  size_t length = 0;
  for (size_t at = 0; at < text.size(); at += length) columns += columnsAt(text, at, length);
  return columns;
}

std::string firstColumns(const std::string& text, int columns) {
  size_t at = 0, length = 0;
  for (int used = 0; at < text.size(); at += length) {
    int width = columnsAt(text, at, length);
    // A two-column character that would straddle the limit is left out, so the head may be one
    // column short.
    if (used + width > columns) break;
    used += width;
  }
  return text.substr(0, at);
}

std::string lastColumns(const std::string& text, int columns) {
  int surplus = textColumns(text) - columns;
  size_t at = 0, length = 0;
  while (surplus > 0 && at < text.size()) {
    surplus -= columnsAt(text, at, length);
    at += length;
  }
  return text.substr(at);
}

std::string fitColumns(const std::string& text, int columns) {
  std::string fitted = firstColumns(text, columns);
  // The spaces also fill the column that a wide character left out at the cut, so "ab" fitted to 4
  // gives "ab  ".
  return fitted + std::string(static_cast<size_t>(columns - textColumns(fitted)), ' ');
}

}  // namespace cli

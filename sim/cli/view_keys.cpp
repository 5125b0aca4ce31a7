/*
 * Keeps the viewer's key list in one place and renders it two ways. keyHintLines packs the entries
 * into lines no wider than a given width for the screen. viewHelp formats them as an aligned table
 * inside the help text, which is built on the first call and kept from then on.
 */
#include "sim/cli/view_keys.h"

#include <cstdio>

namespace cli {

// Four hint lines of 80 columns hold the list, as many as the values lines take.
const std::vector<KeyHelp>& viewerKeys() {
  // The order here is the order both on the hint lines and in the help table.
  static const std::vector<KeyHelp> kKeys = {
      {"b w l f d", "type"},
      {"u", "unsigned"},
      {"i m", "order"},
      {", .", "row width"},
      {"* + -", "jump mode"},
      {"j", "jump"},
      {"t h c", "search mode"},
      {"s", "search"},
      {"/", "search text"},
      {"p", "print"},
      {"n", "new file"},
      {"] [ > < }", "chunks"},
      {"z x ^ v", "reading point"},
      {"e r", "record"},
      {"?", "values or key hints"},
      {"arrows PgUp PgDn Home End", "move"},
      {"Tab Shift-Tab", "focus"},
      {"q", "quit"},
      {"Ctrl-Z", "suspend"},
  };
  return kKeys;
}

std::vector<std::string> keyHintLines(int width) {
  // The vector starts with one empty line so that lines.back() is always valid; the result is
  // never an empty vector.
  std::vector<std::string> lines(1);
  for (const KeyHelp& key : viewerKeys()) {
    std::string entry = std::string(key.keys) + " " + key.action;
    // Widths are counted in bytes, which equal columns here because every entry is ASCII. An entry
    // longer than width goes on a line of its own rather than being cut.
    if (!lines.back().empty() &&
        lines.back().size() + 2 + entry.size() > static_cast<size_t>(width))
      lines.emplace_back();
    lines.back() += (lines.back().empty() ? "" : "  ") + entry;
  }
  return lines;
}

const char* viewHelp() {
  static const std::string kHelp = [] {
    std::string help =
        "Runs the viewer in the terminal (80x40 or larger). With FILE the file is opened as if\n"
        "typed into the file-name field; without it the file requester asks for one.\n"
        "\n"
        "Keys when no control has the focus:\n";
    for (const KeyHelp& key : viewerKeys()) {
      char line[80];
      // Keys are padded to 26 columns. The longest line, at about 50 bytes, stays well inside the
      // 80-byte buffer that snprintf fills.
      std::snprintf(line, sizeof line, "  %-26s  %s\n", key.keys, key.action);
      help += line;
    }
    return help +
           "\n"
           "  Esc Esc and Ctrl-Q quit too; a single Esc does not, nor does an Alt+key.\n"
           "  Tab / Shift-Tab focus a control, and so does a click on it: a text field takes\n"
           "  typing and fires on Enter, a popup, toggle or slider changes with Left/Right or\n"
           "  Space, a button fires on Enter. After Enter in a text field, and after Esc, the\n"
           "  keys are the viewer's again. The mouse wheel scrolls by rows.\n"
           "  In a text field the first key typed replaces the text; Left/Right, Home/End,\n"
           "  Backspace/Delete, Ctrl-U and Ctrl-W edit it. The requester asks on the bottom line:\n"
           "  Tab completes a file name, a second Tab lists the names that fit, and / or ~ typed\n"
           "  after a folder starts a new path.\n"
           "  Messages, and how far a search or print has read, appear on the bottom line.\n"
           "  The terminal must be able to move its cursor (not TERM=dumb); when its input\n"
           "  ends the viewer closes with exit status 1.\n";
  }();
  // The string is static, so the returned pointer stays valid after the call.
  return kHelp.c_str();
}

}  // namespace cli

// The terminal under curses: started and always given back, colours for the
// canvas's schemes, and the bottom line used for prompts and messages.
#pragma once

#include <optional>
#include <string>

#include "sim/host.h"

namespace cli {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 40;
constexpr int kKeyEscape = 27;
constexpr int kKeyCtrlC = 3;
constexpr int kKeyCtrlQ = 17;

// Starts curses on construction and restores the terminal when destroyed, and
// also on exit, on a fatal signal and on SIGTERM, SIGHUP or SIGINT.
class TerminalSession {
 public:
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
};

bool screenIsLargeEnough();
void drawTooSmallNotice();

// Colour pairs: one per glyph scheme of the canvas (0 offsets, 1 values,
// 2 printable), matched to the colours the module painted them in.
void matchSchemeColours(const sim::Panel& panel);
int schemeAttribute(int scheme);

// The bottom line: a message that waits for a key, and a line of text to edit.
constexpr int kStatusRow = kScreenRows - 2;
void showMessageLine(const std::string& text);
std::optional<std::string> promptLine(const std::string& title, const std::string& start);

}  // namespace cli

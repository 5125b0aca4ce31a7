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
constexpr int kKeyCtrlZ = 26;

// Starts curses on construction and restores the terminal when destroyed, and
// also on exit, on a fatal signal and on SIGTERM, SIGHUP or SIGINT.
class TerminalSession {
 public:
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
};

// The next key; kKeyInputEnded once the terminal's input has ended (a closed
// or /dev/null standard input), and for every read after that.
constexpr int kKeyInputEnded = -2;
// An Alt+key (Esc and a key in one read) is skipped.
int readKey();
bool inputHasEnded();

// Ctrl-Z: gives the terminal back to the shell until `fg`, then repaints.
void suspendViewer();

// The terminal's cursor is shown at this place by the next showScreen, and
// hidden when nothing placed it.
void placeCursor(int line, int column);
void showScreen();

bool screenIsLargeEnough();
// Fits any size: the full notice, or "80x40 needed" cut to the width.
void drawTooSmallNotice();

// Colour pairs: one per glyph scheme of the canvas (0 offsets, 1 values,
// 2 printable), matched to the colours the module painted them in.
void matchSchemeColours(const sim::Panel& panel);
int schemeAttribute(int scheme);

// The bottom line: a message that waits for a key, a notice that stays while
// the module works, and a path to edit, with Tab completing file names and a
// typed / or ~ after a folder starting a new path.
constexpr int kStatusRow = kScreenRows - 2;
void showMessageLine(const std::string& text);
void showWorkingLine(const std::string& text);
std::optional<std::string> promptPath(const std::string& title, const std::string& folder);

}  // namespace cli

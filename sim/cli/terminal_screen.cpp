#include "sim/cli/terminal_screen.h"

#include <curses.h>

#include <csignal>
#include <cstdlib>

namespace cli {

static bool cursesActive = false;

static void restoreTerminal() {
  if (!cursesActive) return;
  cursesActive = false;
  endwin();
}

static void restoreAndDie(int signalNumber) {
  restoreTerminal();
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

TerminalSession::TerminalSession() {
  static bool exitHookInstalled = false;
  if (!exitHookInstalled) std::atexit(restoreTerminal);
  exitHookInstalled = true;
  for (int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT})
    std::signal(signalNumber, restoreAndDie);
  set_escdelay(25);
  initscr();
  cursesActive = true;
  raw();
  noecho();
  keypad(stdscr, TRUE);
  curs_set(0);
  if (has_colors()) {
    start_color();
    use_default_colors();
  }
}

TerminalSession::~TerminalSession() { restoreTerminal(); }

bool screenIsLargeEnough() { return COLS >= kScreenColumns && LINES >= kScreenRows; }

void drawTooSmallNotice() {
  erase();
  mvprintw(0, 0, "hexlume view needs a terminal of %dx%d; this one is %dx%d.", kScreenColumns,
           kScreenRows, COLS, LINES);
  mvprintw(1, 0, "Make it larger, or press Ctrl-Q to quit.");
  refresh();
}

// The nearest colour of the xterm 256-colour cube.
static short terminalColour(sim::Rgb rgb) {
  int channels[3] = {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                     static_cast<int>(rgb & 0xFF)};
  static const int kLevels[] = {0, 95, 135, 175, 215, 255};
  int index = 0;
  for (int channel : channels) {
    int nearest = 0;
    for (int level = 1; level < 6; ++level)
      if (std::abs(kLevels[level] - channel) < std::abs(kLevels[nearest] - channel))
        nearest = level;
    index = index * 6 + nearest;
  }
  return static_cast<short>(16 + index);
}

static const sim::Raster* glyphRaster(const sim::Panel& panel, int scheme) {
  for (const auto& raster : sim::currentHost().rasters)
    if (raster->activation == panel.activation && raster->image.width == 570 &&
        raster->image.height == 12 && raster->sizeAttempt == scheme)
      return raster.get();
  return nullptr;
}

// Background from the blank cell, foreground from the first other pixel of the
// raster; eight colours cannot tell the module's colours apart, so they get fixed ones.
void matchSchemeColours(const sim::Panel& panel) {
  static const short kEightColourText[] = {COLOR_CYAN, COLOR_WHITE, COLOR_YELLOW};
  if (!has_colors()) return;
  for (int scheme = 0; scheme < 3; ++scheme) {
    short foreground = kEightColourText[scheme], background = COLOR_BLACK;
    const sim::Raster* raster = glyphRaster(panel, scheme);
    if (raster && COLORS >= 256) {
      const std::vector<sim::Rgb>& pixels = raster->image.pixels;
      background = terminalColour(pixels[0]);
      for (sim::Rgb pixel : pixels)
        if (pixel != pixels[0]) {
          foreground = terminalColour(pixel);
          break;
        }
    }
    init_pair(static_cast<short>(scheme + 1), foreground, background);
  }
}

int schemeAttribute(int scheme) {
  return has_colors() && scheme >= 0 && scheme < 3 ? COLOR_PAIR(scheme + 1) : A_NORMAL;
}

static void drawStatusLine(const std::string& text, int cursorColumn) {
  move(kStatusRow, 0);
  clrtoeol();
  attron(A_BOLD);
  addnstr(text.c_str(), COLS - 1);
  attroff(A_BOLD);
  if (cursorColumn >= 0) move(kStatusRow, std::min(cursorColumn, COLS - 1));
  refresh();
}

void showMessageLine(const std::string& text) {
  for (;;) {
    drawStatusLine(text + "  (press a key)", -1);
    if (getch() != KEY_RESIZE) break;
  }
  move(kStatusRow, 0);
  clrtoeol();
}

std::optional<std::string> promptLine(const std::string& title, const std::string& start) {
  std::string text = start;
  curs_set(1);
  std::optional<std::string> answer;
  for (;;) {
    std::string line = title + ": " + text;
    // Long paths scroll so that their end, where the typing happens, stays in view.
    size_t room = static_cast<size_t>(std::max(COLS - 2, 1));
    if (line.size() > room) line = "<" + line.substr(line.size() - room + 1);
    drawStatusLine(line, static_cast<int>(line.size()));
    int key = getch();
    if (key == '\n' || key == '\r' || key == KEY_ENTER) {
      answer = text;
      break;
    }
    if (key == kKeyEscape || key == kKeyCtrlQ || key == kKeyCtrlC) break;
    if ((key == KEY_BACKSPACE || key == 127 || key == 8) && !text.empty()) text.pop_back();
    if (key >= 32 && key < 127) text += static_cast<char>(key);
  }
  curs_set(0);
  move(kStatusRow, 0);
  clrtoeol();
  return answer;
}

}  // namespace cli

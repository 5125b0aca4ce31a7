#include "sim/cli/terminal_screen.h"

#include <curses.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "sim/cli/line_editor.h"
#include "sim/cli/path_completion.h"
#include "sim/cli/printable_text.h"
#include "sim/cli/text_columns.h"

namespace cli {

static bool cursesActive = false;
static bool inputEnded = false;
static int cursorLine = -1, cursorColumn = -1;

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
  // Names in the user's language reach the screen as its characters.
  std::setlocale(LC_ALL, "");
  set_escdelay(25);
  initscr();
  cursesActive = true;
  raw();
  noecho();
  keypad(stdscr, TRUE);
  curs_set(0);
  // Every press is reported as it comes: a click is its press, a wheel notch
  // a press of button 4 or 5.
  mouseinterval(0);
  mousemask(BUTTON1_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr);
  if (has_colors()) {
    start_color();
    use_default_colors();
  }
}

TerminalSession::~TerminalSession() { restoreTerminal(); }

// A read error on the terminal is taken for its end too: waiting for keys
// that cannot come would spin.
static int nextKey() {
  while (!inputEnded) {
    errno = 0;
    int key = getch();
    if (key != ERR) return key;
    if (errno != EINTR) inputEnded = true;
  }
  return kKeyInputEnded;
}

// The key that came in the same read as an Esc, or ERR for none.
static int keyArrivedWithEscape() {
  nodelay(stdscr, TRUE);
  int key = getch();
  nodelay(stdscr, FALSE);
  return key;
}

// A terminal sends Alt+key as Esc and the key at once, which no hand types
// that fast: such a pair is no key at all. An Esc before another Esc or a
// key of several bytes (an arrow) stays an Esc.
int readKey() {
  for (;;) {
    int key = nextKey();
    if (key != kKeyEscape) return key;
    int companion = keyArrivedWithEscape();
    if (companion == ERR) return key;
    if (companion == kKeyEscape || companion >= KEY_MIN) {
      ungetch(companion);
      return key;
    }
  }
}

void suspendViewer() {
  endwin();
  // The whole job stops, as after Ctrl-Z in a cooked terminal, so that a
  // script that runs the command stops with it and its shell takes over.
  kill(0, SIGTSTP);
  clearok(curscr, TRUE);  // the shell has written over the screen meanwhile
  refresh();
}

bool inputHasEnded() { return inputEnded; }

void placeCursor(int line, int column) {
  cursorLine = line;
  cursorColumn = column;
}

void showScreen() {
  if (cursorLine >= 0) {
    curs_set(1);
    move(cursorLine, cursorColumn);
  } else {
    curs_set(0);
  }
  refresh();
  cursorLine = cursorColumn = -1;
}

bool screenIsLargeEnough() { return COLS >= kScreenColumns && LINES >= kScreenRows; }

// The words of `text` in lines of at most `width` columns.
static std::vector<std::string> wrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= static_cast<size_t>(width))
      lines.back() += " " + word;
    else
      lines.push_back(word);
  }
  return lines;
}

void drawTooSmallNotice() {
  std::ostringstream full;
  full << "hexlume view needs a terminal of " << kScreenColumns << "x" << kScreenRows
       << "; this one is " << COLS << "x" << LINES << ". Make it larger, or press Ctrl-Q to quit.";
  std::vector<std::string> lines = wrapWords(full.str(), COLS);
  bool fits = static_cast<int>(lines.size()) <= LINES;
  for (const std::string& line : lines) fits = fits && static_cast<int>(line.size()) <= COLS;
  if (!fits)
    lines = {std::to_string(kScreenColumns) + "x" + std::to_string(kScreenRows) + " needed"};
  erase();
  for (int line = 0; line < static_cast<int>(lines.size()) && line < LINES; ++line)
    mvaddnstr(line, 0, lines[static_cast<size_t>(line)].c_str(), COLS);
  showScreen();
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

// A glyph raster beyond the three columns' marks the cells it is copied to,
// as the reading point's: they show as the values turned round.
int schemeAttribute(int scheme) {
  if (scheme >= 3) return A_REVERSE | schemeAttribute(1);
  return has_colors() && scheme >= 0 ? COLOR_PAIR(scheme + 1) : A_NORMAL;
}

static void drawStatusLine(const std::string& text, int cursor) {
  move(kStatusRow, 0);
  clrtoeol();
  attron(A_BOLD);
  addstr(firstColumns(text, COLS - 1).c_str());
  attroff(A_BOLD);
  if (cursor >= 0) placeCursor(kStatusRow, std::min(cursor, COLS - 1));
  showScreen();
}

void showMessageLine(const std::string& text) {
  for (;;) {
    drawStatusLine(text + "  (press a key)", -1);
    if (readKey() != KEY_RESIZE) break;
  }
  move(kStatusRow, 0);
  clrtoeol();
}

void showWorkingLine(const std::string& text) { drawStatusLine(text, -1); }

// After a folder's '/', a typed '/' or '~' begins another path.
static bool startsNewPath(const LineEditor& line, int key) {
  return (key == '/' || key == '~') && line.cursor == line.text.size() && !line.text.empty() &&
         line.text.back() == '/';
}

// The names a Tab could complete the line to, on the line below it, as many as fit.
static void listCandidates(const std::string& path) {
  std::string shown;
  for (const std::string& name : completionCandidates(path)) {
    std::string entry = printableText(name);
    if (textColumns(shown + entry) > COLS - 1) break;
    shown += entry + "  ";
  }
  mvaddstr(kScreenRows - 1, 0, shown.c_str());
}

static void clearCandidates() {
  move(kScreenRows - 1, 0);
  clrtoeol();
}

// Tab completes what the names share; a Tab that adds nothing lists them
// when it follows a Tab, as shells do.
static void completeLine(LineEditor& line, bool afterTab) {
  std::string completed = completePath(line.text);
  if (completed != line.text)
    replaceLine(line, completed);
  else if (afterTab)
    listCandidates(line.text);
  else
    beep();
}

std::optional<std::string> promptPath(const std::string& title, const std::string& folder) {
  LineEditor line;
  replaceLine(line, folder);
  const std::string prefix = title + ": ";
  std::optional<std::string> answer;
  int lastKey = 0;
  for (;;) {
    int column = 0;
    std::string shown = visibleLine(line, COLS - 1 - static_cast<int>(prefix.size()), column);
    drawStatusLine(prefix + shown, static_cast<int>(prefix.size()) + column);
    int key = readKey();
    clearCandidates();
    if (key == '\n' || key == '\r' || key == KEY_ENTER) {
      answer = expandHome(line.text);
      break;
    }
    if (key == kKeyEscape || key == kKeyCtrlQ || key == kKeyCtrlC || key == kKeyInputEnded) break;
    if (key == '\t')
      completeLine(line, lastKey == '\t');
    else if (startsNewPath(line, key))
      replaceLine(line, std::string(1, static_cast<char>(key)));
    else
      editLine(line, key);
    lastKey = key;
  }
  move(kStatusRow, 0);
  clrtoeol();
  return answer;
}

}  // namespace cli

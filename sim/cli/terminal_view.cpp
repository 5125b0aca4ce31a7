// hexlume view: the viewer in the terminal. The canvas is read back from the
// panel's pixels, the other controls are widgets in the panel's rows, keys go
// to the module's key handler, and the module's dialogs, requester and
// message boxes appear as a form, a path prompt and a line.
#include <curses.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "sim/cli/commands.h"
#include "sim/cli/host_keys.h"
#include "sim/cli/read_progress.h"
#include "sim/cli/terminal_capabilities.h"
#include "sim/cli/terminal_panel.h"
#include "sim/cli/terminal_screen.h"
#include "sim/cli/view_keys.h"

namespace cli {

// A column apart from the canvas, so that a '|' in the last printable
// column is not taken for the scroll bar.
constexpr int kSliderColumn = sim::kCanvasCells + 1;
constexpr int kCellPixels = 6;

struct TerminalViewer {
  Viewer* viewer;
  PanelScreen screen;
  std::vector<std::vector<sim::Control*>> rowsAbove, rowsBelow;
  bool fileOpen = false;                                // as the module's calls show it
  bool quitArmed = false;                               // a single Esc, with nothing focused
  bool valuesShown = false;                             // the values lines stand for the hints
  std::optional<ReadProgress> progress = std::nullopt;  // while the module searches or prints
  std::string printTarget = "";   // the full path a print confirmed in its dialog writes to
  std::string bottomNotice = "";  // stands on the bottom line, in place of the row, until a key
};

static int hostCodeOf(int key) {
  switch (key) {
    case KEY_LEFT:
      return kKeyLeft;
    case KEY_RIGHT:
      return kKeyRight;
    case KEY_UP:
      return kKeyUp;
    case KEY_DOWN:
      return kKeyDown;
    case KEY_PPAGE:
      return kKeyPageUp;
    case KEY_NPAGE:
      return kKeyPageDown;
    case KEY_HOME:
      return kKeyHome;
    case KEY_END:
      return kKeyEnd;
    default:
      return key >= 32 && key < 127 ? key : 0;
  }
}

static void drawCanvas(const Viewer& viewer, int line) {
  sim::CanvasGrid grid = sim::readCanvas(*viewer.panel, *viewer.dumpCanvas);
  for (int row = 1; row <= sim::kCanvasRows; ++row) {
    move(line + row - 1, 0);
    for (int cell = 1; cell <= sim::kCanvasCells; ++cell) {
      const sim::CanvasCell& shown = grid.cells[row][cell];
      int attribute = A_NORMAL;
      char character = ' ';
      if (shown.state == sim::CellState::Glyph) {
        attribute = schemeAttribute(shown.scheme);
        character = shown.character;
      } else if (shown.state == sim::CellState::Cleared) {
        attribute = schemeAttribute(1);  // the values' background is the clear colour
      } else if (shown.state == sim::CellState::Unknown) {
        character = '?';
      }
      attron(attribute);
      addch(static_cast<chtype>(static_cast<unsigned char>(character)));
      attroff(attribute);
    }
  }
}

static void drawScrollSlider(const TerminalViewer& terminal, int line) {
  const sim::Control& slider = *terminal.viewer->scrollSlider;
  int thumb = std::clamp(slider.value, 0, 1000) * (sim::kCanvasRows - 1) / 1000;
  if (focusedControl(terminal.screen) == &slider) attron(A_REVERSE);
  for (int row = 0; row < sim::kCanvasRows; ++row)
    mvaddch(line + row, kSliderColumn, row == thumb ? '#' : '|');
  attroff(A_REVERSE);
}

static int drawRows(const TerminalViewer& terminal,
                    const std::vector<std::vector<sim::Control*>>& rows, int line) {
  for (const auto& row : rows) drawControlRow(terminal.screen, row, line++, 0, kScreenColumns);
  return line;
}

// The keys that work now: while no file is open the module takes no key, so
// only the panel's own controls can bring one in.
static std::vector<std::string> hintLines(const TerminalViewer& terminal) {
  if (focusedControl(terminal.screen))
    return {"Esc back to the viewer  Tab/Shift-Tab next  Left/Right/Space change  Enter fire",
            "In a text: Left/Right Home/End  Backspace/Delete  Ctrl-U Ctrl-W   Ctrl-Q quit"};
  if (!terminal.fileOpen)
    return {"No file open: Tab to New, or to the file-name field, type a path and press Enter",
            "The viewer's keys work once a file is open.  q or Ctrl-Q quit"};
  if (!terminal.valuesShown) return keyHintLines(kScreenColumns);
  // 40 lines leave no room of their own for the values: they take the hints'.
  std::vector<std::string> lines = readValueLines(*terminal.viewer);
  if (lines.size() < keyHintLines(kScreenColumns).size()) lines.push_back("? key hints");
  return lines;
}

// Splits text at each separator.
static std::vector<std::string> splitAt(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = text.find(separator, from)) != std::string::npos;
       from = at + separator.size())
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

// The row's first line, the position and the chunk line, in one terminal
// line of `width` columns. The module shapes its chunk line for its row's
// three lines; a terminal line holds less, so a long path gives up here what
// the row gives up: its middle levels behind "(N more)", then the end of the
// innermost name, never the outermost chunk, the offset or a problem. A name
// shows a blank as \x20, so " > " only ever parts chunks, and two blanks only
// ever begin the place in the data.
static std::string fitChunkRuler(const std::string& position, const std::string& chunkLine,
                                 size_t width) {
  const std::string whole = chunkLine.empty() ? position : position + "  " + chunkLine;
  if (whole.size() <= width) return whole;
  size_t placeAt = chunkLine.find("  ");
  std::vector<std::string> items = splitAt(chunkLine.substr(0, placeAt), " > ");
  std::string place = placeAt == std::string::npos ? "" : chunkLine.substr(placeAt);
  if (place.empty() && items.size() > 1) {  // "... chunk N of this level so far"
    place = " > " + items.back();
    items.pop_back();
  }
  int hidden = 0;
  const std::string moreEnd = " more)";
  if (items.size() > 1 && items[1].rfind("(", 0) == 0 && items[1].size() > moreEnd.size() &&
      items[1].compare(items[1].size() - moreEnd.size(), moreEnd.size(), moreEnd) == 0) {
    hidden = std::atoi(items[1].c_str() + 1);
    items.erase(items.begin() + 1);
  }
  const std::string lead = position + "  " + items.front();
  std::string path;
  for (size_t first = 1; first <= items.size(); ++first) {
    path = lead;
    const int more = hidden + static_cast<int>(first) - 1;
    if (more > 0) path += " > (" + std::to_string(more) + " more)";
    for (size_t level = first; level < items.size(); ++level) path += " > " + items[level];
    if (path.size() + place.size() <= width || first + 1 >= items.size()) break;
  }
  // Still too long: the innermost name keeps its start and ends in "...".
  const size_t quote = path.rfind(" \"");
  if (path.size() + place.size() > width && quote != std::string::npos && quote > lead.size() &&
      path.back() == '"') {
    // Whole characters as the name shows them: a \xHH, \\ or \" is one.
    const size_t room = width > place.size() + 4 ? width - place.size() - 4 : 0;
    size_t end = quote + 2;
    while (end < path.size() - 1) {
      const size_t piece = path[end] != '\\' ? 1 : path[end + 1] == 'x' ? 4 : 2;
      if (end + piece > room) break;
      end += piece;
    }
    path = path.substr(0, end) + "...\"";
  }
  return (path + place).substr(0, width);
}

static void drawViewer(const TerminalViewer& terminal) {
  erase();
  if (!screenIsLargeEnough()) {
    drawTooSmallNotice();
    return;
  }
  int canvasLine = drawRows(terminal, terminal.rowsAbove, 0);
  drawCanvas(*terminal.viewer, canvasLine);
  drawScrollSlider(terminal, canvasLine);
  int line = drawRows(terminal, terminal.rowsBelow, canvasLine + sim::kCanvasRows);
  attron(A_DIM);
  for (const std::string& hint : hintLines(terminal)) mvaddstr(line++, 0, hint.c_str());
  attroff(A_DIM);
  // The panel's row below the controls has no room of its own on 40 lines:
  // its first line, the reading point and the chunk line, stands on the last
  // line, below the four that the key hints or the values may take. While the
  // point is away from the page's first byte, as its mark shows, the field
  // line stands there in place of the chunk line; a taller terminal gives it
  // the line below.
  const int rulerRow = kScreenRows - 1;
  // A wider terminal gives the line its whole width, less the last column,
  // where a character would scroll some terminals.
  const size_t rulerWidth = static_cast<size_t>(std::max(COLS, kScreenColumns) - 1);
  if (terminal.quitArmed) {
    mvaddstr(rulerRow, 0, "Esc again to quit");
  } else if (!terminal.bottomNotice.empty()) {
    mvaddstr(rulerRow, 0, terminal.bottomNotice.substr(0, rulerWidth).c_str());
  } else if (terminal.fileOpen) {
    const InfoRowShown row = readInfoRow(*terminal.viewer, false);
    const bool fieldBelow = LINES > kScreenRows;
    const bool pointAway =
        std::strtoll(row.position.c_str(), nullptr, 16) != shownOffset(*terminal.viewer);
    if (pointAway && !fieldBelow && !row.fieldLine.empty())
      mvaddstr(rulerRow, 0, (row.position + "  " + row.fieldLine).substr(0, rulerWidth).c_str());
    else
      mvaddstr(rulerRow, 0, fitChunkRuler(row.position, row.chunkLine, rulerWidth).c_str());
    if (fieldBelow) mvaddstr(kScreenRows, 0, row.fieldLine.substr(0, rulerWidth).c_str());
  }
  showScreen();
}

static void drawDialog(const PanelScreen& form) {
  auto rows = controlRows(*form.panel, 0, INT_MAX);
  const int width = 64, left = (kScreenColumns - width) / 2, top = 6;
  const int height = static_cast<int>(rows.size()) + 5;
  // Whole blank lines: pieces of the canvas's rows beside the frame would read as its text.
  for (int line = top - 1; line <= top + height; ++line) {
    move(line, 0);
    clrtoeol();
  }
  for (int line = top; line < top + height; ++line) {
    bool edge = line == top || line == top + height - 1;
    mvaddstr(
        line, left,
        (edge ? "+" + std::string(width - 2, '-') + "+" : "|" + std::string(width - 2, ' ') + "|")
            .c_str());
  }
  mvaddstr(top, left + 2, (" " + form.panel->title + " ").c_str());
  int line = top + 2;
  for (const auto& row : rows) drawControlRow(form, row, line++, left + 2, left + width - 2);
  attron(A_DIM);
  mvaddstr(top + height - 2, left + 2,
           "Enter OK   Esc Cancel   Tab next   Left/Right/Space change");
  attroff(A_DIM);
  showScreen();
}

// What the module works on: the file the field names, of the size shown.
static void showProgress(TerminalViewer& terminal, const std::string& notice) {
  const Viewer& viewer = *terminal.viewer;
  terminal.progress.emplace(notice, viewer.fileNameField->text,
                            std::strtoll(viewer.sizeInfo->text.c_str(), nullptr, 10));
}

// A panel the module opens over the viewer (the print dialog) as a form.
static int runDialogForm(TerminalViewer& terminal, sim::Panel& dialog) {
  PanelScreen form = panelScreen(dialog, 0);
  form.textIsLive = true;
  moveFocus(form, 1);
  for (;;) {
    drawViewer(terminal);
    if (screenIsLargeEnough()) drawDialog(form);
    int key = readKey();
    if (key == '\n' || key == '\r' || key == KEY_ENTER) {
      // The module works on after the dialog closes; until it returns, say what it does.
      const bool prints = dialog.title.find("Print") != std::string::npos;
      showProgress(terminal, prints ? "Printing..." : "Working...");
      // The module opens the name as given, from this command's folder.
      const sim::Control* output = prints ? sim::findControlByLabel(dialog, "File") : nullptr;
      std::error_code error;
      if (output && !output->text.empty())
        terminal.printTarget = std::filesystem::absolute(output->text, error).string();
      return 1;
    }
    if (key == kKeyEscape || key == kKeyCtrlQ || key == kKeyCtrlC || key == kKeyInputEnded)
      return 0;
    if (key == '\t' || key == KEY_DOWN) {
      moveFocus(form, 1);
    } else if (key == KEY_BTAB || key == KEY_UP) {
      moveFocus(form, -1);
    } else if (auto change = focusedKeyAction(form, key)) {
      change();
    }
  }
}

static std::string folderToStartIn(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// The module reads the file-name field to open a file, and has the canvas
// redrawn once it has opened one; a name that fails leaves no file open.
static void noteOpenAttempts(TerminalViewer& terminal) {
  const Viewer& viewer = *terminal.viewer;
  bool attempted = false, opened = false;
  for (const sim::HostCall& call : sim::currentHost().calls) {
    if (call.panel != viewer.panel->index) continue;
    attempted |= call.function == "control.get" && call.control == viewer.fileNameField->index &&
                 !call.text.empty();
    opened |= call.function == "control.draw" && call.control == viewer.dumpCanvas->index;
  }
  if (attempted) terminal.fileOpen = opened;
  // A file chosen through New, or typed in, is what the keys are for now.
  if (attempted && opened) dropFocus(terminal.screen);
}

static void runWithDialogs(TerminalViewer& terminal, const std::function<void()>& action) {
  sim::Host& host = sim::currentHost();
  host.drivers.clear();
  sim::queueDriver(host,
                   [&terminal](sim::Panel& dialog) { return runDialogForm(terminal, dialog); });
  action();
  terminal.progress.reset();
  host.drivers.clear();
  noteOpenAttempts(terminal);
  forgetCalls();
}

// Anything the user does that reaches the module. The host's requester has
// no user behind it: when the module asked for a file and met a cancelled
// requester (which changes nothing), the user is asked for the path in the
// requester's folder and the same action runs again with that answer.
// `notice` is shown while the module works, for actions that can take long.
static void perform(TerminalViewer& terminal, const std::function<void()>& action,
                    const char* notice = nullptr) {
  sim::Host& host = sim::currentHost();
  size_t requests = host.fileRequests.size();
  if (notice && terminal.fileOpen) showProgress(terminal, notice);
  runWithDialogs(terminal, action);
  if (host.fileRequests.size() > requests) {
    const sim::FileRequest request = host.fileRequests.back();
    drawViewer(terminal);
    std::optional<std::string> path = promptPath(request.title, folderToStartIn(request.path));
    if (path && !path->empty()) {
      sim::queueFileAnswer(host, 1, *path);
      runWithDialogs(terminal, action);
      host.fileAnswers.clear();
    }
  }
  bool failed = false;
  for (const sim::Message& message : takeNewMessages()) {
    failed |= message.error;
    drawViewer(terminal);
    showMessageLine(messageLine(message));
  }
  // A print the module did not refuse has written its file: say where.
  if (!terminal.printTarget.empty() && !failed)
    terminal.bottomNotice = "Printed to " + terminal.printTarget;
  terminal.printTarget.clear();
}

static bool isEnter(int key) { return key == '\n' || key == '\r' || key == KEY_ENTER; }

// What a key will have the module do that can take long enough to need saying.
static const char* noticeForKey(const TerminalViewer& terminal, int key) {
  const sim::Control* focused = focusedControl(terminal.screen);
  const Viewer& viewer = *terminal.viewer;
  bool searches = focused ? (focused == viewer.searchField && isEnter(key)) ||
                                (focused == viewer.searchButton && (isEnter(key) || key == ' '))
                          : key == 's';
  return searches ? "Searching..." : nullptr;
}

// The wheel moves a few rows a notch, as in a pager; a click focuses the
// control under it, and one on the canvas gives the keys back to the viewer.
constexpr int kRowsPerWheelNotch = 3;

static void onMouse(TerminalViewer& terminal) {
  MEVENT event;
  if (getmouse(&event) != OK) return;
  Viewer& viewer = *terminal.viewer;
  if (event.bstate & (BUTTON4_PRESSED | BUTTON5_PRESSED)) {
    int code = event.bstate & BUTTON4_PRESSED ? kKeyUp : kKeyDown;
    perform(terminal, [&viewer, code] {
      for (int notch = 0; notch < kRowsPerWheelNotch; ++notch) sim::pressKey(*viewer.panel, code);
    });
    return;
  }
  if (!(event.bstate & BUTTON1_PRESSED)) return;
  PanelScreen& screen = terminal.screen;
  int canvasLine = static_cast<int>(terminal.rowsAbove.size());
  int rowBelow = event.y - canvasLine - sim::kCanvasRows;
  const std::vector<sim::Control*>* row = nullptr;
  if (event.y < canvasLine)
    row = &terminal.rowsAbove[static_cast<size_t>(event.y)];
  else if (rowBelow >= 0 && rowBelow < static_cast<int>(terminal.rowsBelow.size()))
    row = &terminal.rowsBelow[static_cast<size_t>(rowBelow)];
  if (row) {
    if (sim::Control* control = controlAtColumn(screen, *row, 0, kScreenColumns, event.x))
      focusOn(screen, *control);
  } else if (rowBelow < 0 && event.x == kSliderColumn) {
    focusOn(screen, *viewer.scrollSlider);
  } else if (rowBelow < 0 && event.x <= sim::kCanvasCells) {
    dropFocus(screen);
  }
}

// The keys of the terminal itself, which the module never sees; false for
// the others.
static bool takeTerminalKey(TerminalViewer& terminal, int key) {
  PanelScreen& screen = terminal.screen;
  const sim::Control* focused = focusedControl(screen);
  bool typing = focused && isTextField(*focused);
  if (key == '\t' || key == KEY_BTAB) {
    moveFocus(screen, key == '\t' ? 1 : -1);
  } else if (key == kKeyCtrlZ) {
    suspendViewer();
  } else if (key == KEY_MOUSE) {
    onMouse(terminal);
  } else if (key == '?' && !focused) {
    terminal.valuesShown = !terminal.valuesShown;
  } else if (key == '/' && !typing) {
    focusOn(screen, *terminal.viewer->searchField);
  } else if (key == kKeyEscape && focused) {
    dropFocus(screen);
  } else {
    return false;
  }
  return true;
}

// Runs the viewer until the user quits (0) or the terminal's input ends (1).
static int runTerminalViewer(Viewer& viewer, const std::optional<std::string>& file) {
  TerminalSession session;
  matchSchemeColours(*viewer.panel);
  const sim::Control& canvas = *viewer.dumpCanvas;
  TerminalViewer terminal{&viewer, panelScreen(*viewer.panel, sim::hotX(canvas) + kCellPixels / 2),
                          controlRows(*viewer.panel, 0, canvas.y),
                          controlRows(*viewer.panel, canvas.y + canvas.height, viewer.infoRow->y)};
  if (file)
    perform(terminal, [&viewer, &file] { sim::changeText(*viewer.fileNameField, *file); });
  else
    perform(terminal, [&viewer] { sim::firePanelHook(*viewer.panel); });
  PanelScreen& screen = terminal.screen;
  for (;;) {
    drawViewer(terminal);
    int key = readKey();
    if (key != KEY_RESIZE) terminal.bottomNotice.clear();
    bool quitArmed = terminal.quitArmed;
    terminal.quitArmed = false;
    if (key == kKeyInputEnded) return 1;
    if (key == kKeyCtrlQ || key == kKeyCtrlC) return 0;
    const sim::Control* focused = focusedControl(screen);
    if ((key == 'q' && !(focused && isTextField(*focused))) ||
        (key == kKeyEscape && !focused && quitArmed))
      return 0;
    if (key == KEY_RESIZE || !screenIsLargeEnough()) {
      terminal.quitArmed = key == KEY_RESIZE ? quitArmed : key == kKeyEscape && !focused;
      continue;
    }
    const char* notice = noticeForKey(terminal, key);
    if (takeTerminalKey(terminal, key)) continue;
    if (focused) {
      if (auto change = focusedKeyAction(screen, key)) perform(terminal, change, notice);
    } else if (key == kKeyEscape) {
      terminal.quitArmed = true;
    } else if (int code = hostCodeOf(key)) {
      perform(
          terminal, [&viewer, code] { sim::pressKey(*viewer.panel, code); }, notice);
    }
  }
}

int runView(const Arguments& arguments) {
  std::optional<std::string> file;
  if (!arguments.positionals.empty()) file = viewedFileFrom(arguments, 1);
  std::string modulePath = modulePathFrom(arguments);
  std::string shortcoming = terminalShortcoming();
  if (!shortcoming.empty()) {
    std::fprintf(stderr, "%s\n", shortcoming.c_str());
    return 1;
  }
  int status = withViewerOpen(modulePath,
                              [&file](Viewer& viewer) { return runTerminalViewer(viewer, file); });
  if (inputHasEnded())
    std::fprintf(stderr, "hexlume view: the terminal's input ended, so the viewer closed\n");
  return status;
}

}  // namespace cli

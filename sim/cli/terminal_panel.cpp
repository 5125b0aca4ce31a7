/*
 * Lays a panel's controls out as text widgets on terminal rows and routes keys to the focused one.
 * panelScreen collects the focusable controls in reading order, and controlRows groups a band of
 * controls into rows of equal y. placeWidgets turns each row into column positions at six pixels a
 * column. drawControlRow and controlAtColumn both use it, so a click lands on the widget that was
 * drawn. Focus changes always pass through leaveFocus and then takeFocus, which keep the shared
 * LineEditor in step with the focused field. Key effects on the module come back as closures for
 * the caller to run.
 */
#include "sim/cli/terminal_panel.h"

#include <curses.h>

#include <algorithm>

#include "sim/cli/printable_text.h"
#include "sim/cli/terminal_screen.h"
#include "sim/cli/text_columns.h"

namespace cli {

// Used two ways: rounded down for a widget's starting column, and rounded up by columnsFor for its
// width.
constexpr int kPixelsPerColumn = 6;

static bool isKind(const sim::Control& control, std::initializer_list<const char*> kinds) {
  for (const char* kind : kinds)
    if (control.kindName == kind) return true;
  return false;
}

bool isTextField(const sim::Control& control) {
  return isKind(control, {"EditControl", "FileControl"});
}

static bool isFocusable(const sim::Control& control) {
  return isTextField(control) ||
         isKind(control, {"PopupControl", "ChoiceControl", "BoolControl", "BoolButtonControl",
                          "MiniSliderControl", "VSlideControl", "ButtonControl"});
}

// Orders controls by y, then by x, which gives Tab order and row order.
static bool before(const sim::Control* a, const sim::Control* b) {
  return a->y != b->y ? a->y < b->y : a->x < b->x;
}

PanelScreen panelScreen(sim::Panel& panel, int originX) {
  PanelScreen screen;
  screen.panel = &panel;
  screen.originX = originX;
  for (auto& control : panel.controls)
    if (isFocusable(*control)) screen.focusable.push_back(control.get());
  // A stable sort keeps panel order among controls at exactly the same place.
  std::stable_sort(screen.focusable.begin(), screen.focusable.end(), before);
  return screen;
}

sim::Control* focusedControl(const PanelScreen& screen) {
  // A non-negative focus is taken as a valid index into focusable; nothing checks it here.
  return screen.focus < 0 ? nullptr : screen.focusable[screen.focus];
}

std::vector<std::vector<sim::Control*>> controlRows(sim::Panel& panel, int top, int bottom) {
  std::vector<sim::Control*> inBand;
  for (auto& control : panel.controls)
    if (control->y >= top && control->y < bottom) inBand.push_back(control.get());
  std::stable_sort(inBand.begin(), inBand.end(), before);
  std::vector<std::vector<sim::Control*>> rows;
  for (sim::Control* control : inBand) {
    // Controls with equal y sit next to each other after sorting, so comparing with the last row's
    // first control is enough; for example, ys 10, 10, 24 give two rows.
    if (rows.empty() || rows.back().front()->y != control->y) rows.emplace_back();
    rows.back().push_back(control);
  }
  return rows;
}

static std::string itemAt(const sim::Control& control, int index) {
  // An out-of-range value, such as -1 for no selection, shows as an empty item.
  return index >= 0 && index < static_cast<int>(control.items.size()) ? control.items[index] : "";
}

static std::string withLabel(const sim::Control& control, const std::string& text) {
  return control.label.empty() ? text : printableText(control.label) + " " + text;
}

// A printable text in a field of `width` columns; a longer one shows its end.
static std::string fieldText(const std::string& text, int width) {
  return "[" + fitColumns(lastColumns(text, width), width) + "]";
}

// Rounds up: 13 pixels need (13+5)/6 = 3 columns, and 0 pixels need 0.
static int columnsFor(int pixels) { return (pixels + kPixelsPerColumn - 1) / kPixelsPerColumn; }

static int labelColumnsOf(const sim::Control& control) {
  // The label's columns plus one blank before the field.
  return control.label.empty() ? 0 : textColumns(printableText(control.label)) + 1;
}

static int fieldColumnsOf(const sim::Control& control) {
  // Subtracts the label and the two brackets, keeping at least 4 columns: 60 pixels (10 columns)
  // with label "Name" (5) gives 3, raised to 4.
  return std::max(columnsFor(control.width) - labelColumnsOf(control) - 2, 4);
}

// The focused field's cursor, in columns from the widget's start; -1 for none.
static int cursorOffset(const PanelScreen& screen, const sim::Control& control) {
  if (focusedControl(screen) != &control || !isTextField(control)) return -1;
  int column = 0;
  // visibleLine sets `column` to the cursor's place within the shown part; the 1 skips the opening
  // '['.
  visibleLine(screen.editor, fieldColumnsOf(control), column);
  return labelColumnsOf(control) + 1 + column;
}

static std::string widgetText(const PanelScreen& screen, const sim::Control& control) {
  const int fieldColumns = fieldColumnsOf(control);
  if (isTextField(control)) {
    int cursor = 0;
    // The focused field shows the editor's text, not the control's, which may be stale until
    // leaveFocus.
    if (focusedControl(screen) == &control)
      return withLabel(control,
                       fieldText(visibleLine(screen.editor, fieldColumns, cursor), fieldColumns));
    return withLabel(control, fieldText(printableText(control.text), fieldColumns));
  }
  if (control.kindName == "InfoControl") return withLabel(control, printableText(control.text));
  if (control.kindName == "PopupControl") {
    std::string item = itemAt(control, control.value);
    // Pads a short item to the field width with blanks; a longer item is kept whole.
    item.resize(std::max(static_cast<int>(item.size()), fieldColumns), ' ');
    return withLabel(control, "<" + item + ">");
  }
  if (control.kindName == "ChoiceControl") {
    std::string choices;
    for (size_t i = 0; i < control.items.size(); ++i)
      choices += (static_cast<int>(i) == control.value ? "(*)" : "( )") + control.items[i] + " ";
    return withLabel(control, choices);
  }
  if (isKind(control, {"BoolControl", "BoolButtonControl"}))
    return (control.value ? "[x] " : "[ ] ") + control.label;
  if (isKind(control, {"MiniSliderControl", "VSlideControl"}))
    return withLabel(control, "<" + std::to_string(control.value) + ">");
  if (control.kindName == "ButtonControl") return "[" + printableText(control.label) + "]";
  if (control.kindName == "TextControl") return printableText(control.label);
  // An empty text makes placeWidgets skip the control entirely.
  return "";  // canvases other than the dump are pictures
}

// Where each widget of a row stands: the columns it takes and its text.
struct WidgetPlace {
  sim::Control* control;
  int start, width;  // in columns
  std::string text;
};

static std::vector<WidgetPlace> placeWidgets(const PanelScreen& screen,
                                             const std::vector<sim::Control*>& row, int left,
                                             int right) {
  std::vector<WidgetPlace> places;
  int column = left;
  for (sim::Control* control : row) {
    std::string text = widgetText(screen, *control);
    if (text.empty()) continue;
    // The pixel offset from originX, clamped at 0 and rounded down: originX 100 and x 160 give
    // left+10.
    int wanted = left + std::max(control->x - screen.originX, 0) / kPixelsPerColumn;
    // Every widget after the first starts at least one blank past the previous one's end; a
    // previous end of 20 and a wanted 18 give 21.
    int start = std::max(wanted, column == left ? left : column + 1);
    // The width is never less than the text's columns, so a text wider than its pixels pushes
    // later widgets right.
    int width = std::max(columnsFor(control->width), textColumns(text));
    // Starts only grow, so once one widget starts at `right`, all later ones in the row are
    // dropped too.
    if (start >= right) break;
    places.push_back({control, start, width, fitColumns(text, width)});
    column = start + width;
  }
  return places;
}

int drawControlRow(const PanelScreen& screen, const std::vector<sim::Control*>& row, int line,
                   int left, int right) {
  int column = left;
  for (const WidgetPlace& place : placeWidgets(screen, row, left, right)) {
    bool focused = focusedControl(screen) == place.control;
    if (focused) attron(A_REVERSE);
    if (place.control->kindName == "InfoControl") attron(A_DIM);
    // The widget is cut at `right`, although its width may reach past it.
    mvaddstr(line, place.start, firstColumns(place.text, right - place.start).c_str());
    attroff(A_REVERSE | A_DIM);
    int cursor = cursorOffset(screen, *place.control);
    if (cursor >= 0 && place.start + cursor < right) placeCursor(line, place.start + cursor);
    // The result stays `left` when the row placed nothing.
    column = place.start + place.width;
  }
  return column;
}

sim::Control* controlAtColumn(const PanelScreen& screen, const std::vector<sim::Control*>& row,
                              int left, int right, int column) {
  // The placement is recomputed from the same state, so this must be called with the screen as
  // last drawn.
  for (const WidgetPlace& place : placeWidgets(screen, row, left, right))
    if (column >= place.start && column < place.start + place.width) return place.control;
  return nullptr;
}

static void leaveFocus(PanelScreen& screen) {
  sim::Control* control = focusedControl(screen);
  // Live fields were already set as they were typed; other fields are written back only when their
  // text changed.
  if (control && isTextField(*control) && !screen.textIsLive && screen.editor.text != control->text)
    sim::setText(*control, screen.editor.text);
}

// A field the module has read takes no more than its buffer holds.
static size_t fieldCapacity(const sim::Control& control) {
  // Leaves one place of the buffer unused: a capacity of 32 allows 31; a capacity of 0 or less
  // gives 0.
  return control.textCapacity > 0 ? static_cast<size_t>(control.textCapacity - 1) : 0;
}

static void takeFocus(PanelScreen& screen, int index) {
  screen.focus = index;
  if (sim::Control* control = focusedControl(screen))
    startEditing(screen.editor, control->text, fieldCapacity(*control));
}

void moveFocus(PanelScreen& screen, int step) {
  if (screen.focusable.empty()) return;
  leaveFocus(screen);
  int count = static_cast<int>(screen.focusable.size());
  // With no focus, +1 goes to the first control and -1 to the last; otherwise it wraps: count 5,
  // focus 0, step -1 gives 4.
  int next = screen.focus < 0 ? (step > 0 ? 0 : count - 1) : (screen.focus + step + count) % count;
  takeFocus(screen, next);
}

void focusOn(PanelScreen& screen, const sim::Control& control) {
  auto found = std::find(screen.focusable.begin(), screen.focusable.end(), &control);
  // A control that is not focusable, or not on this panel, leaves the focus where it was.
  if (found == screen.focusable.end()) return;
  leaveFocus(screen);
  takeFocus(screen, static_cast<int>(found - screen.focusable.begin()));
}

void dropFocus(PanelScreen& screen) {
  leaveFocus(screen);
  screen.focus = -1;
}

static std::function<void()> typingAction(PanelScreen& screen, sim::Control& control, int key) {
  if (key == '\n' || key == '\r' || key == KEY_ENTER) {
    // What was typed is delivered; the keys go back to the panel, so that
    // the next ones move the view rather than edit the text again.
    std::string text = screen.editor.text;
    // The focus is dropped without leaveFocus, so the text arrives only once, through changeText.
    if (!screen.textIsLive) screen.focus = -1;
    return [&control, text] { sim::changeText(control, text); };
  }
  // A live field receives each edit that editLine reports as a change.
  if (editLine(screen.editor, key) && screen.textIsLive) sim::setText(control, screen.editor.text);
  return nullptr;
}

static int stepFor(int key) {
  if (key == KEY_LEFT || key == KEY_UP) return -1;
  if (key == KEY_RIGHT || key == KEY_DOWN || key == ' ') return 1;
  return 0;
}

std::function<void()> focusedKeyAction(PanelScreen& screen, int key) {
  sim::Control* focused = focusedControl(screen);
  if (!focused) return nullptr;
  sim::Control& control = *focused;
  if (isTextField(control)) return typingAction(screen, control, key);
  if (control.kindName == "ButtonControl") {
    // A button fires on Enter or Space; any other key does nothing.
    if (key != '\n' && key != '\r' && key != KEY_ENTER && key != ' ') return nullptr;
    return [&control] { sim::fireEvent(control); };
  }
  int step = stepFor(key);
  if (step == 0) return nullptr;
  int value = control.value;
  if (isKind(control, {"PopupControl", "ChoiceControl"})) {
    // A list with no items counts as one, which avoids taking a modulus by zero and leaves the
    // value at 0.
    int count = std::max(static_cast<int>(control.items.size()), 1);
    value = (value + step + count) % count;
  } else if (isKind(control, {"BoolControl", "BoolButtonControl"})) {
    // A boolean toggles whichever way the step points.
    value = value ? 0 : 1;
  } else {
    // The bounds come from descriptor words 1 and 2; with three words or fewer both are 0, so the
    // value clamps to 0.
    int minimum = control.descriptorWords.size() > 2 ? control.descriptorWords[1] : 0;
    int maximum = control.descriptorWords.size() > 2 ? control.descriptorWords[2] : 0;
    // A step is a hundredth of the range, at least 1: a range of 0..1000 moves by 10, and 0..50
    // moves by 1.
    int unit = std::max((maximum - minimum) / 100, 1);
    value = std::clamp(value + step * unit, minimum, maximum);
  }
  // The new value is computed now but applied only when the caller runs the action.
  return [&control, value] { sim::changeValue(control, value); };
}

}  // namespace cli

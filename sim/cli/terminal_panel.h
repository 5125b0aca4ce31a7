// A host panel's controls as terminal widgets: the panel's rows by their y,
// left to right by their x, each as wide as its pixels at the canvas's 6 pixels
// a cell (wider where its text needs it), with the focus moved by Tab.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sim/cli/line_editor.h"
#include "sim/host.h"

namespace cli {

struct PanelScreen {
  sim::Panel* panel = nullptr;
  int originX = 0;                       // the panel's x shown in the first column
  std::vector<sim::Control*> focusable;  // Tab order: top to bottom, left to right
  int focus = -1;                        // index into focusable, -1 for none
  LineEditor editor;                     // the focused text field's text as typed so far
  bool textIsLive = false;               // typing sets the field at once (dialogs)
};

PanelScreen panelScreen(sim::Panel& panel, int originX);
sim::Control* focusedControl(const PanelScreen& screen);

// The controls whose y lies in [top, bottom), one row per distinct y.
std::vector<std::vector<sim::Control*>> controlRows(sim::Panel& panel, int top, int bottom);

// Draws one row at the terminal position; returns the column after its last widget.
// A focused text field places the terminal's cursor (placeCursor).
int drawControlRow(const PanelScreen& screen, const std::vector<sim::Control*>& row, int line,
                   int left, int right);

// The control whose widget takes `column` in a row drawn by drawControlRow; null for none.
sim::Control* controlAtColumn(const PanelScreen& screen, const std::vector<sim::Control*>& row,
                              int left, int right, int column);

// Tab (+1) and Shift-Tab (-1); leaving a text field keeps what was typed in it.
void moveFocus(PanelScreen& screen, int step);
// Focuses the control when it takes the focus at all.
void focusOn(PanelScreen& screen, const sim::Control& control);
void dropFocus(PanelScreen& screen);

bool isTextField(const sim::Control& control);

// What a key does to the focused control. Typing only edits `editor` (or the
// field, for live text); changes the user makes come back as an action that
// the caller runs, since it may call into the module. Enter in a field that
// is not live gives up the focus.
std::function<void()> focusedKeyAction(PanelScreen& screen, int key);

}  // namespace cli

#include "panel/panel_layout.h"

#include "panel/control_events.h"
#include "panel/file_selection.h"
#include "panel/info_row.h"
#include "panel/page_moves.h"
#include "panel/search_event.h"
#include "panel/viewer_events.h"
#include "render/glyphs.h"
#include "render/page_drawing.h"
#include "state/control_recipe.h"
#include "state/control_values.h"
#include "state/file_status.h"
#include "state/viewer_state.h"

namespace {

struct PanelControl {
  LWControl* ViewerState::*field;
  ControlRecipe recipe;
};

const PanelControl kControls[] = {
    {&ViewerState::fileNameField, {"EditControl", kDescString, nullptr, 58, 0, 0, ""}},
    {&ViewerState::dumpCanvas, {"CanvasControl", kDescArea, nullptr, 474, 390, 0, ""}},
    {&ViewerState::dateInfo, {"InfoControl", kDescString, nullptr, 21, 0, 0, ""}},
    {&ViewerState::typePopup, {"PopupControl", kDescChoice, typeItems, 76, 0, 0, ""}},
    {&ViewerState::unsignedToggle, {"BoolControl", kDescBool, nullptr, 0, 0, 0, "Unsigned"}},
    {&ViewerState::byteOrderPopup, {"PopupControl", kDescChoice, byteOrderItems, 76, 0, 0, ""}},
    {&ViewerState::columnsSlider, {"MiniSliderControl", kDescRange, nullptr, 4, 1, 16, ""}},
    {&ViewerState::jumpField, {"EditControl", kDescString, nullptr, 12, 0, 0, "Jump"}},
    {&ViewerState::searchButton, {"ButtonControl", kDescArea, nullptr, 56, 0, 0, "Search"}},
    {&ViewerState::modInfo, {"InfoControl", kDescString, nullptr, 4, 0, 0, "Mod"}},
    {&ViewerState::scrollSlider, {"VSlideControl", kDescRange, nullptr, 390, 0, kScrollSteps, ""}},
    {&ViewerState::sizeInfo, {"InfoControl", kDescString, nullptr, 12, 0, 0, ""}},
    {&ViewerState::jumpModePopup, {"PopupControl", kDescChoice, jumpModeItems, 80, 0, 0, ""}},
    {&ViewerState::searchField, {"EditControl", kDescString, nullptr, 24, 0, 0, ""}},
    {&ViewerState::searchModePopup, {"PopupControl", kDescChoice, searchModeItems, 80, 0, 0, ""}},
    {&ViewerState::iconCanvas, {"CanvasControl", kDescArea, nullptr, 32, 32, 0, ""}},
    {&ViewerState::newButton, {"ButtonControl", kDescArea, nullptr, 40, 0, 0, "New"}},
    {&ViewerState::infoRow, {"CanvasControl", kDescArea, nullptr, 474, kInfoRowHeight, 0, ""}},
};

bool createControls() {
  for (const PanelControl& control : kControls) {
    viewer.*control.field = addControlFrom(viewer.panel, control.recipe);
    if (!(viewer.*control.field)) return false;
  }
  return true;
}

int xOf(LWControl* control) { return getControlInt(control, kAttrX); }
int yOf(LWControl* control) { return getControlInt(control, kAttrY); }
int widthOf(LWControl* control) { return getControlInt(control, kAttrWidth); }
int heightOf(LWControl* control) { return getControlInt(control, kAttrHeight); }

// Three rows around the canvas, starting from where the host put the
// file-name field and the canvas. The host draws a blank margin of a few
// pixels around each control's frame; the small offsets below take it out
// (or, for a label, leave room for it), so that neighbours in a row touch
// and the rows line up with the canvas's edges.
void placeControls() {
  const int top = yOf(viewer.fileNameField);
  const int canvasX = xOf(viewer.dumpCanvas);
  // The canvas moves down by the top row's height, plus a gap of two.
  const int canvasY = yOf(viewer.dumpCanvas) + heightOf(viewer.dateInfo) + 2;
  moveControl(viewer.dumpCanvas, canvasX, canvasY);
  // A fixed column of the panel, just right of the canvas's 474 pixels,
  // rather than one taken from wherever the host put the canvas.
  moveControl(viewer.scrollSlider, 484, canvasY + 1);

  const int topRow = top + 2;
  moveControl(viewer.newButton, canvasX + 3, topRow);
  moveControl(viewer.fileNameField, canvasX + widthOf(viewer.newButton), topRow);
  moveControl(viewer.dateInfo, rightEdgeOf(viewer.fileNameField), topRow);
  // The icon's right edge lines up with the slider's.
  moveControl(viewer.iconCanvas, rightEdgeOf(viewer.scrollSlider) - kIconSize, topRow);

  const int middleRow = top + heightOf(viewer.fileNameField);
  moveControl(viewer.sizeInfo, canvasX - 8, middleRow);
  moveControl(viewer.modInfo, rightEdgeOf(viewer.sizeInfo), middleRow);
  moveControl(viewer.columnsSlider, rightEdgeOf(viewer.modInfo), middleRow);
  moveControl(viewer.byteOrderPopup, rightEdgeOf(viewer.columnsSlider), middleRow);
  moveControl(viewer.typePopup, rightEdgeOf(viewer.byteOrderPopup) - 6, middleRow);
  moveControl(viewer.unsignedToggle, rightEdgeOf(viewer.typePopup), middleRow);

  const int bottomRow = canvasY + heightOf(viewer.dumpCanvas);
  moveControl(viewer.jumpField, canvasX + 3, bottomRow);
  moveControl(viewer.jumpModePopup, rightEdgeOf(viewer.jumpField) - 4, bottomRow);
  // A gap between the jump's controls and the search's, which belong apart.
  moveControl(viewer.searchButton, rightEdgeOf(viewer.jumpModePopup) + 18, bottomRow);
  moveControl(viewer.searchField, rightEdgeOf(viewer.searchButton) - 4, bottomRow);
  moveControl(viewer.searchModePopup, rightEdgeOf(viewer.searchField) - 4, bottomRow);

  // The one row beyond the three: the panel ends where it does.
  moveControl(viewer.infoRow, canvasX, yOf(viewer.searchButton) + heightOf(viewer.searchButton));
  int height = yOf(viewer.infoRow) + heightOf(viewer.infoRow);
  viewer.panelFuncs->set(viewer.panel, kPanelHeight, &height);
}

// All values are in place before any callback is attached, so building the
// panel runs no event.
void setStartingValues() {
  setControlValue(viewer.typePopup, viewer.dataType);
  setControlValue(viewer.unsignedToggle, viewer.unsignedInts);
  setControlValue(viewer.byteOrderPopup, viewer.byteOrder);
  setControlValue(viewer.columnsSlider, viewer.columns);
  setControlText(viewer.jumpField, "0", 2);
  setControlText(viewer.modInfo, "0", 2);
  setControlValue(viewer.scrollSlider, 0);
  setControlText(viewer.sizeInfo, "0", 2);
  setControlValue(viewer.jumpModePopup, kJumpAbsolute);
  setControlValue(viewer.searchModePopup, kSearchText);
}

// A control of an earlier activation's panel is not ours.
template <LWControl* ViewerState::*field, ControlEventFunc* handler>
void eventWhileOpen(LWControl* control, void* userData) {
  runViewerEventOnFileNow(control == viewer.*field, [&] { handler(control, userData); });
}

template <LWControl* ViewerState::*field, ControlDrawFunc* draw>
void drawWhileOpen(LWControl* control, void* userData, int drawMode) {
  const auto drawNow = [&] { draw(control, userData, drawMode); };
  // The redraw the running event asked for is part of that event.
  if (takeAskedRedraw(control))
    drawNow();
  else
    runViewerEvent(control == viewer.*field, drawNow);
}

// The row's own draw, for when the host repaints it alone.
void drawInfoRow(LWControl*, void*, int) { redrawInfoRow(); }

// The host's draw of the dump canvas. Only the page's own draw takes the
// file as it is now: a change taken in the icon's draw would leave the page
// stale and the next key none the wiser.
void drawPage(LWControl*, void*, int) {
  remeasureFile();
  redrawPageAndRow();
}

template <LWControl* ViewerState::*field, ControlEventFunc* handler>
void attachEvent() {
  setControlPointer(viewer.*field, kAttrUserData, nullptr);
  setControlPointer(viewer.*field, kAttrEventCallback,
                    functionAddress(eventWhileOpen<field, handler>));
}

template <LWControl* ViewerState::*field, ControlDrawFunc* draw>
void attachDraw() {
  setControlPointer(viewer.*field, kAttrDrawCallback, functionAddress(drawWhileOpen<field, draw>));
}

void attachCallbacks() {
  attachEvent<&ViewerState::fileNameField, openSelectedFile>();
  attachEvent<&ViewerState::typePopup, onTypeChanged>();
  attachEvent<&ViewerState::unsignedToggle, onUnsignedToggled>();
  attachEvent<&ViewerState::byteOrderPopup, onByteOrderChanged>();
  attachEvent<&ViewerState::columnsSlider, onColumnsChanged>();
  attachEvent<&ViewerState::jumpField, onJump>();
  attachEvent<&ViewerState::searchButton, onSearch>();
  attachEvent<&ViewerState::scrollSlider, onScroll>();
  attachEvent<&ViewerState::searchField, onSearch>();
  attachEvent<&ViewerState::newButton, requestFile>();
  attachDraw<&ViewerState::dumpCanvas, drawPage>();
  attachDraw<&ViewerState::iconCanvas, drawIcon>();
  attachDraw<&ViewerState::infoRow, drawInfoRow>();
}

}  // namespace

bool buildPanel() {
  if (!createControls()) return false;
  placeControls();
  setStartingValues();
  attachCallbacks();
  return true;
}

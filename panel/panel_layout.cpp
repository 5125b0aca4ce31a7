#include "panel/panel_layout.h"

#include "panel/control_events.h"
#include "panel/file_selection.h"
#include "panel/viewer_events.h"
#include "render/glyphs.h"
#include "render/info_row.h"
#include "render/page_drawing.h"
#include "search/search_pattern.h"
#include "state/control_values.h"
#include "state/file_status.h"
#include "state/navigation.h"
#include "state/viewer_state.h"

namespace {

struct ControlRecipe {
  LWControl* ViewerState::*field;
  const char* kindName;
  int kind;
  const char* const* items;
  int first;   // width for every kind
  int second;  // height of an area, minimum of a range
  int third;   // maximum of a range
  const char* label;
};

const ControlRecipe kControls[] = {
    {&ViewerState::fileNameField, "EditControl", kDescString, nullptr, 58, 0, 0, ""},
    {&ViewerState::dumpCanvas, "CanvasControl", kDescArea, nullptr, 474, 390, 0, ""},
    {&ViewerState::dateInfo, "InfoControl", kDescString, nullptr, 21, 0, 0, ""},
    {&ViewerState::typePopup, "PopupControl", kDescChoice, typeItems, 76, 0, 0, ""},
    {&ViewerState::unsignedToggle, "BoolControl", kDescBool, nullptr, 0, 0, 0, "Unsigned"},
    {&ViewerState::byteOrderPopup, "PopupControl", kDescChoice, byteOrderItems, 76, 0, 0, ""},
    {&ViewerState::columnsSlider, "MiniSliderControl", kDescRange, nullptr, 4, 1, 16, ""},
    {&ViewerState::jumpField, "EditControl", kDescString, nullptr, 12, 0, 0, "Jump"},
    {&ViewerState::searchButton, "ButtonControl", kDescArea, nullptr, 56, 0, 0, "Search"},
    {&ViewerState::modInfo, "InfoControl", kDescString, nullptr, 4, 0, 0, "Mod"},
    {&ViewerState::scrollSlider, "VSlideControl", kDescRange, nullptr, 390, 0, kScrollSteps, ""},
    {&ViewerState::sizeInfo, "InfoControl", kDescString, nullptr, 12, 0, 0, ""},
    {&ViewerState::jumpModePopup, "PopupControl", kDescChoice, jumpModeItems, 80, 0, 0, ""},
    {&ViewerState::searchField, "EditControl", kDescString, nullptr, 24, 0, 0, ""},
    {&ViewerState::searchModePopup, "PopupControl", kDescChoice, searchModeItems, 80, 0, 0, ""},
    {&ViewerState::iconCanvas, "CanvasControl", kDescArea, nullptr, 32, 32, 0, ""},
    {&ViewerState::newButton, "ButtonControl", kDescArea, nullptr, 40, 0, 0, "New"},
    {&ViewerState::infoRow, "CanvasControl", kDescArea, nullptr, 474, kInfoRowHeight, 0, ""},
};

// Only the words a kind uses are written; the rest keep what the last control left.
void describeControl(const ControlRecipe& recipe) {
  LWPanControlDesc& desc = viewer.controlDesc;
  desc.kind = recipe.kind;
  switch (recipe.kind) {
    case kDescString:
      desc.string.width = recipe.first;
      break;
    case kDescChoice:
      desc.choice.items = recipe.items;
      desc.choice.width = recipe.first;
      break;
    case kDescRange:
      desc.range.width = recipe.first;
      desc.range.minimum = recipe.second;
      desc.range.maximum = recipe.third;
      break;
    case kDescArea:
      desc.area.width = recipe.first;
      desc.area.height = recipe.second;
      break;
    default:
      break;
  }
}

bool createControls() {
  for (const ControlRecipe& recipe : kControls) {
    describeControl(recipe);
    viewer.*recipe.field = viewer.panelFuncs->addControl(viewer.panel, recipe.kindName,
                                                         &viewer.controlDesc, recipe.label);
    if (!(viewer.*recipe.field)) return false;
  }
  return true;
}

int xOf(LWControl* control) { return getControlInt(control, kAttrX); }
int yOf(LWControl* control) { return getControlInt(control, kAttrY); }
int widthOf(LWControl* control) { return getControlInt(control, kAttrWidth); }
int heightOf(LWControl* control) { return getControlInt(control, kAttrHeight); }

// Three rows around the canvas, starting from where the host put the
// file-name field and the canvas.
void placeControls() {
  const int top = yOf(viewer.fileNameField);
  const int canvasX = xOf(viewer.dumpCanvas);
  const int canvasY = yOf(viewer.dumpCanvas) + heightOf(viewer.dateInfo) + 2;
  moveControl(viewer.dumpCanvas, canvasX, canvasY);
  moveControl(viewer.scrollSlider, 484, canvasY + 1);

  const int topRow = top + 2;
  moveControl(viewer.newButton, canvasX + 3, topRow);
  moveControl(viewer.fileNameField, canvasX + widthOf(viewer.newButton), topRow);
  moveControl(viewer.dateInfo, rightEdgeOf(viewer.fileNameField), topRow);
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

// Another program may change the file between two callbacks, so each one
// first takes the file as it is now: one measure per callback serves every
// move, draw, search and print the callback makes. A control of an earlier
// activation's panel is not ours.
template <LWControl* ViewerState::*field, ControlEventFunc* handler>
void eventWhileOpen(LWControl* control, void* userData) {
  if (!beginViewerEvent(control == viewer.*field)) return;
  redrawIfFileChanged();
  handler(control, userData);
  endViewerEvent();
}

template <LWControl* ViewerState::*field, ControlDrawFunc* draw>
void drawWhileOpen(LWControl* control, void* userData, int drawMode) {
  const bool asked = takeAskedRedraw(control);
  if (!asked && !beginViewerEvent(control == viewer.*field)) return;
  remeasureFile();
  draw(control, userData, drawMode);
  if (!asked) endViewerEvent();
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

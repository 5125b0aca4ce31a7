#include "print/print_dialog.h"

#include "state/control_recipe.h"
#include "state/control_values.h"

// The two dump ranges first, then what was added after them: the chunk at
// the position, and the two listings.
static const char* const printRangeItems[] = {"Current Page", "Entire File", "Chunk",
                                              "Chunk Tree",   "Search Hits", nullptr};
static const char* const printModeItems[] = {"Write", "Append", nullptr};
static const char* const printFieldsLines[] = {" ", nullptr};

// The active areas of the labelled controls on the left all begin here.
constexpr int kActiveAreaX = 100;
constexpr int kTextFieldWidth = 40;

// The print setting a control of the dialog shows: a text, a choice, or
// one bit of the printed fields for a toggle. The Columns heading shows none.
struct PrintSetting {
  char (ViewerState::*text)[kNameLength] = nullptr;
  int ViewerState::*number = nullptr;
  int bit = 0;
};

struct DialogControl {
  ControlRecipe recipe;
  PrintSetting setting;
};

enum DialogPlace {
  kFileField,
  kRangeChoice,
  kModeChoice,
  kColumnsText,
  kPositionToggle,
  kBufferToggle,
  kPrintableToggle,
  kCommentField,
  kOnlyField,
  kDialogPlaces
};

static const DialogControl kDialogControls[kDialogPlaces] = {
    {{"FileControl", kDescString, nullptr, kTextFieldWidth, 0, 0, "File"},
     {&ViewerState::outputPath}},
    {{"ChoiceControl", kDescChoice, printRangeItems, 0, 0, 0, "Range"},
     {nullptr, &ViewerState::printRange}},
    {{"ChoiceControl", kDescChoice, printModeItems, 0, 0, 0, "Mode"},
     {nullptr, &ViewerState::printMode}},
    {{"TextControl", kDescText, printFieldsLines, 0, 0, 0, "Columns"}, {}},
    {{"BoolButtonControl", kDescBool, nullptr, 0, 0, 0, "Position"},
     {nullptr, &ViewerState::printFields, kPrintPosition}},
    {{"BoolButtonControl", kDescBool, nullptr, 0, 0, 0, "Buffer"},
     {nullptr, &ViewerState::printFields, kPrintBuffer}},
    {{"BoolButtonControl", kDescBool, nullptr, 0, 0, 0, "Printable"},
     {nullptr, &ViewerState::printFields, kPrintPrintable}},
    {{"EditControl", kDescString, nullptr, kTextFieldWidth, 0, 0, "Comment"},
     {&ViewerState::comment}},
    // Below the eight dump controls, a row of its own: what a listing keeps.
    {{"EditControl", kDescString, nullptr, kTextFieldWidth, 0, 0, "Only"},
     {&ViewerState::printOnly}},
};

// Where a labelled control goes for its active area to begin at kActiveAreaX.
static int alignedX(LWControl* control) {
  return kActiveAreaX - getControlInt(control, kAttrLabelWidth);
}

static void placeControls(LWPanel* dialog, LWControl* const* controls) {
  for (int place = kFileField; place <= kColumnsText; ++place)
    setControlInt(controls[place], kAttrX, alignedX(controls[place]));
  // Rows below Mode keep the host's own spacing of Range and Mode.
  const int modeActiveX = getControlInt(controls[kModeChoice], kAttrHotX);
  const int modeY = getControlInt(controls[kModeChoice], kAttrY);
  const int step = modeY - getControlInt(controls[kRangeChoice], kAttrY);
  moveControl(controls[kPositionToggle], modeActiveX, modeY + step);
  moveControl(controls[kBufferToggle], rightEdgeOf(controls[kPositionToggle]), modeY + step);
  moveControl(controls[kPrintableToggle], rightEdgeOf(controls[kBufferToggle]), modeY + step);
  moveControl(controls[kCommentField], alignedX(controls[kCommentField]), modeY + 2 * step);
  moveControl(controls[kOnlyField], alignedX(controls[kOnlyField]), modeY + 3 * step);
  int height = modeY + 4 * step;
  viewer.panelFuncs->set(dialog, kPanelHeight, &height);
}

static void showSetting(const PrintSetting& setting, LWControl* control) {
  if (setting.text) {
    setControlText(control, viewer.*setting.text, kNameLength);
  } else if (setting.bit) {
    // The host takes any non-zero value as on, so the bit itself is passed.
    setControlValue(control, viewer.*setting.number & setting.bit);
  } else if (setting.number) {
    setControlValue(control, viewer.*setting.number);
  }
}

static void takeSetting(const DialogControl& row, LWControl* control) {
  const PrintSetting& setting = row.setting;
  if (setting.text) {
    getControlText(control, viewer.*setting.text, kNameLength);
  } else if (setting.bit) {
    if (getControlValue(control))
      viewer.*setting.number |= setting.bit;
    else
      viewer.*setting.number &= ~setting.bit;
  } else if (setting.number) {
    viewer.*setting.number = getChoice(control, row.recipe.items);
  }
}

int runPrintDialog() {
  LWPanel* dialog = viewer.panelFuncs->create("Print to File", nullptr);
  if (!dialog) return 0;

  // Every control is asked for before any answer is looked at.
  LWControl* controls[kDialogPlaces];
  for (int place = 0; place < kDialogPlaces; ++place)
    controls[place] = addControlFrom(dialog, kDialogControls[place].recipe);
  for (LWControl* control : controls)
    if (!control) {
      viewer.panelFuncs->destroy(dialog);
      return 0;
    }
  placeControls(dialog, controls);
  for (int place = 0; place < kDialogPlaces; ++place)
    showSetting(kDialogControls[place].setting, controls[place]);

  int confirmed = viewer.panelFuncs->open(dialog, kOpenBlocking | kOpenWithCancel);
  if (confirmed) {
    for (int place = 0; place < kDialogPlaces; ++place)
      takeSetting(kDialogControls[place], controls[place]);
  }
  viewer.panelFuncs->destroy(dialog);
  return confirmed;
}

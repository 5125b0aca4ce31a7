#include "print/print_dialog.h"

#include <initializer_list>

#include "state/control_values.h"

static const char* const printRangeItems[] = {"Current Page", "Entire File", nullptr};
static const char* const printModeItems[] = {"Write", "Append", nullptr};
static const char* const printFieldsLines[] = {" ", nullptr};

// The active areas of the labelled controls on the left all begin here.
constexpr int kActiveAreaX = 100;
constexpr int kTextFieldWidth = 40;

static LWControl* addTextField(LWPanel* dialog, const char* kindName, const char* label) {
  viewer.controlDesc.string.kind = kDescString;
  viewer.controlDesc.string.width = kTextFieldWidth;
  return viewer.panelFuncs->addControl(dialog, kindName, &viewer.controlDesc, label);
}

static LWControl* addChoice(LWPanel* dialog, const char* const* items, const char* label) {
  viewer.controlDesc.choice.kind = kDescChoice;
  viewer.controlDesc.choice.items = items;
  viewer.controlDesc.choice.width = 0;
  return viewer.panelFuncs->addControl(dialog, "ChoiceControl", &viewer.controlDesc, label);
}

static LWControl* addToggle(LWPanel* dialog, const char* label) {
  viewer.controlDesc.kind = kDescBool;
  return viewer.panelFuncs->addControl(dialog, "BoolButtonControl", &viewer.controlDesc, label);
}

static void alignLabel(LWControl* control) {
  setControlInt(control, kAttrX, kActiveAreaX - getControlInt(control, kAttrLabelWidth));
}

static void readToggle(LWControl* toggle, int bit) {
  if (getControlValue(toggle))
    viewer.printFields |= bit;
  else
    viewer.printFields &= ~bit;
}

int runPrintDialog() {
  LWPanel* dialog = viewer.panelFuncs->create("Print to File", nullptr);
  if (!dialog) return 0;

  LWControl* fileField = addTextField(dialog, "FileControl", "File");
  LWControl* rangeChoice = addChoice(dialog, printRangeItems, "Range");
  LWControl* modeChoice = addChoice(dialog, printModeItems, "Mode");
  viewer.controlDesc.text.kind = kDescText;
  viewer.controlDesc.text.lines = printFieldsLines;
  LWControl* columnsText =
      viewer.panelFuncs->addControl(dialog, "TextControl", &viewer.controlDesc, "Columns");
  LWControl* positionToggle = addToggle(dialog, "Position");
  LWControl* bufferToggle = addToggle(dialog, "Buffer");
  LWControl* printableToggle = addToggle(dialog, "Printable");
  LWControl* commentField = addTextField(dialog, "EditControl", "Comment");
  for (LWControl* control : {fileField, rangeChoice, modeChoice, columnsText, positionToggle,
                             bufferToggle, printableToggle, commentField})
    if (!control) {
      viewer.panelFuncs->destroy(dialog);
      return 0;
    }

  for (LWControl* control : {fileField, rangeChoice, modeChoice, columnsText}) alignLabel(control);
  // Rows below Mode keep the host's own spacing of Range and Mode.
  int modeActiveX = getControlInt(modeChoice, kAttrHotX);
  int modeY = getControlInt(modeChoice, kAttrY);
  int step = modeY - getControlInt(rangeChoice, kAttrY);
  moveControl(positionToggle, modeActiveX, modeY + step);
  moveControl(bufferToggle, rightEdgeOf(positionToggle), modeY + step);
  moveControl(printableToggle, rightEdgeOf(bufferToggle), modeY + step);
  moveControl(commentField, kActiveAreaX - getControlInt(commentField, kAttrLabelWidth),
              modeY + 2 * step);
  int height = modeY + 3 * step;
  viewer.panelFuncs->set(dialog, kPanelHeight, &height);

  setControlText(fileField, viewer.outputPath, kNameLength);
  setControlValue(rangeChoice, viewer.printRange);
  setControlValue(modeChoice, viewer.printMode);
  // The host takes any non-zero value as on, so the bit itself is passed.
  setControlValue(positionToggle, viewer.printFields & kPrintPosition);
  setControlValue(bufferToggle, viewer.printFields & kPrintBuffer);
  setControlValue(printableToggle, viewer.printFields & kPrintPrintable);
  setControlText(commentField, viewer.comment, kNameLength);

  int confirmed = viewer.panelFuncs->open(dialog, kOpenBlocking | kOpenWithCancel);
  if (confirmed) {
    getControlText(fileField, viewer.outputPath, kNameLength);
    viewer.printRange = getChoice(rangeChoice, printRangeItems);
    viewer.printMode = getChoice(modeChoice, printModeItems);
    readToggle(positionToggle, kPrintPosition);
    readToggle(bufferToggle, kPrintBuffer);
    readToggle(printableToggle, kPrintPrintable);
    getControlText(commentField, viewer.comment, kNameLength);
  }
  viewer.panelFuncs->destroy(dialog);
  return confirmed;
}

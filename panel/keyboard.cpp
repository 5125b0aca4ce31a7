#include "panel/keyboard.h"

#include "chunks/chunk_locate.h"
#include "host/codes.h"
#include "panel/control_events.h"
#include "panel/file_selection.h"
#include "print/dump_writer.h"
#include "render/page_drawing.h"
#include "search/search_pattern.h"
#include "state/control_values.h"
#include "state/navigation.h"
#include "state/viewer_state.h"

// A key sets the control as the user would, then runs the control's own
// handler, whose comparison decides whether anything is redrawn.
static void setAndRun(LWControl* control, int value, ControlEventFunc* handler) {
  setControlValue(control, value);
  handler(control, nullptr);
}

static void toggleUnsigned() {
  setControlValue(viewer.unsignedToggle, viewer.unsignedInts ? 0 : 1);
  viewer.unsignedInts = !viewer.unsignedInts;
  drawPage(nullptr, nullptr, 0);
}

static void changeColumns(int columns) {
  if (columns < 1 || columns > kMaxColumns) return;
  setAndRun(viewer.columnsSlider, columns, onColumnsChanged);
}

// Where no chunk lies that way, the key does nothing, not even a redraw.
static void moveToChunk(int64_t target) {
  if (target != kNoChunkTarget) moveTo(0, target);
}

static bool runCharacterKey(int key) {
  switch (key) {
    case '*':
      setControlValue(viewer.jumpModePopup, kJumpAbsolute);
      break;
    case '+':
      setControlValue(viewer.jumpModePopup, kJumpForward);
      break;
    case '-':
      setControlValue(viewer.jumpModePopup, kJumpBackward);
      break;
    case ',':
      changeColumns(viewer.columns - 1);
      break;
    case '.':
      changeColumns(viewer.columns + 1);
      break;
    case 'b':
      setAndRun(viewer.typePopup, kByte, onTypeChanged);
      break;
    case 'w':
      setAndRun(viewer.typePopup, kWord, onTypeChanged);
      break;
    case 'l':
      setAndRun(viewer.typePopup, kLong, onTypeChanged);
      break;
    case 'f':
      setAndRun(viewer.typePopup, kFloat, onTypeChanged);
      break;
    case 'd':
      setAndRun(viewer.typePopup, kDouble, onTypeChanged);
      break;
    case 't':
      setControlValue(viewer.searchModePopup, kSearchText);
      break;
    case 'h':
      setControlValue(viewer.searchModePopup, kSearchTextHex);
      break;
    case 'c':
      setControlValue(viewer.searchModePopup, kSearchCurrent);
      break;
    case 'i':
      setAndRun(viewer.byteOrderPopup, kIntel, onByteOrderChanged);
      break;
    case 'm':
      setAndRun(viewer.byteOrderPopup, kMotorola, onByteOrderChanged);
      break;
    case 'u':
      toggleUnsigned();
      break;
    case 'j':
      onJump(viewer.jumpField, nullptr);
      break;
    case 'n':
      requestFile(viewer.newButton, nullptr);
      break;
    case 'p':
      printDump();
      break;
    case 's':
      onSearch(viewer.searchButton, nullptr);
      break;
    case ']':
      moveToChunk(nextChunkTarget(viewer.position));
      break;
    case '[':
      moveToChunk(previousChunkTarget(viewer.position));
      break;
    case '>':
      moveToChunk(innerChunkTarget(viewer.position));
      break;
    case '<':
      moveToChunk(outerChunkTarget(viewer.position));
      break;
    default:
      return false;
  }
  return true;
}

static void runMoveKey(int key) {
  const int64_t position = viewer.position;
  switch (key) {
    case kKeyLeft:
      moveTo(position, -1);
      break;
    case kKeyRight:
      moveTo(position, 1);
      break;
    case kKeyUp:
      moveTo(position, -viewer.columns);
      break;
    case kKeyDown:
      moveTo(position, viewer.columns);
      break;
    case kKeyPageUp:
    case kKeyPageUpAlt:
      moveTo(position, -viewer.pageSize);
      break;
    case kKeyPageDown:
    case kKeyPageDownAlt:
      moveTo(position, viewer.pageSize);
      break;
    case kKeyHome:
    case kKeyHomeAlt:
      moveTo(0, 0);
      break;
    case kKeyEnd:
    case kKeyEndAlt:
      moveTo(0, viewer.fileSize - viewer.pageSize);
      break;
    default:
      break;
  }
}

void onKey(LWPanel*, void*, int key) {
  if (!viewer.file) return;
  const int code = key & 0xFFFF;
  if (!runCharacterKey(code)) runMoveKey(code);
}

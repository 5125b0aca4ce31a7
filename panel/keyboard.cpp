#include "panel/keyboard.h"

#include <cstddef>
#include <cstdint>

#include "chunks/chunk_locate.h"
#include "chunks/field_reader.h"
#include "host/codes.h"
#include "panel/control_events.h"
#include "panel/file_selection.h"
#include "panel/info_row.h"
#include "panel/page_moves.h"
#include "panel/search_event.h"
#include "panel/viewer_events.h"
#include "print/listing_print.h"
#include "print/print_dialog.h"
#include "print/print_run.h"
#include "state/control_values.h"
#include "state/viewer_state.h"

// A value in the range of no control: the key leaves its control's value as it is.
constexpr int kKeepValue = -1;

// A key stands for a control: it sets the control's value as the user
// would, then runs the control's own handler, whose comparison decides
// whether anything is redrawn. A key with no handler only sets the value,
// which the next action reads.
struct KeyRecipe {
  int key;
  LWControl* ViewerState::*control;
  int value;  // or kKeepValue
  ControlEventFunc* handler;
};

// A key that moves: where it goes from the position.
struct MoveKeyRecipe {
  int key;
  int64_t (*target)(int64_t position);
};

// The rows narrow by one byte and widen by one, within the slider's range.
static void changeColumnsBy(LWControl* slider, int change) {
  const int columns = viewer.columns + change;
  if (columns < 1 || columns > kMaxColumns) return;
  setControlValue(slider, columns);
  onColumnsChanged(slider, nullptr);
}

static void narrowRows(LWControl* slider, void*) { changeColumnsBy(slider, -1); }
static void widenRows(LWControl* slider, void*) { changeColumnsBy(slider, 1); }

static void toggleUnsigned(LWControl* toggle, void*) {
  setControlValue(toggle, viewer.unsignedInts ? 0 : 1);
  onUnsignedToggled(toggle, nullptr);
}

// The print is written for the file as it is when the dialog closes. The
// hit list is the search's, its pattern taken from the search field as a
// search takes it.
static void printWithDialog(LWControl*, void*) {
  if (!viewingFile() || !runPrintDialog()) return;
  const int patternLength = viewer.printRange == kPrintSearchHits ? takeSearchPattern() : 0;
  redrawIfFileChanged();
  if (viewer.printRange == kPrintSearchHits)
    printSearchHits(patternLength);
  else
    printDump();
}

static const KeyRecipe kCharacterKeys[] = {
    {'*', &ViewerState::jumpModePopup, kJumpAbsolute, nullptr},
    {'+', &ViewerState::jumpModePopup, kJumpForward, nullptr},
    {'-', &ViewerState::jumpModePopup, kJumpBackward, nullptr},
    {',', &ViewerState::columnsSlider, kKeepValue, narrowRows},
    {'.', &ViewerState::columnsSlider, kKeepValue, widenRows},
    {'b', &ViewerState::typePopup, kByte, onTypeChanged},
    {'w', &ViewerState::typePopup, kWord, onTypeChanged},
    {'l', &ViewerState::typePopup, kLong, onTypeChanged},
    {'f', &ViewerState::typePopup, kFloat, onTypeChanged},
    {'d', &ViewerState::typePopup, kDouble, onTypeChanged},
    {'t', &ViewerState::searchModePopup, kSearchText, nullptr},
    {'h', &ViewerState::searchModePopup, kSearchTextHex, nullptr},
    {'c', &ViewerState::searchModePopup, kSearchCurrent, nullptr},
    {'i', &ViewerState::byteOrderPopup, kIntel, onByteOrderChanged},
    {'m', &ViewerState::byteOrderPopup, kMotorola, onByteOrderChanged},
    {'u', &ViewerState::unsignedToggle, kKeepValue, toggleUnsigned},
    {'j', &ViewerState::jumpField, kKeepValue, onJump},
    {'n', &ViewerState::newButton, kKeepValue, requestFile},
    {'p', nullptr, kKeepValue, printWithDialog},
    {'s', &ViewerState::searchButton, kKeepValue, onSearch},
};

// Where no chunk lies that way, a chunk key does nothing, not even a redraw.
// Where its lookup ran out of headers, the row tells how far the walk got.
static const MoveKeyRecipe kChunkKeys[] = {
    {']', nextChunkTarget},  {'[', previousChunkTarget},  {'>', innerChunkTarget},
    {'<', outerChunkTarget}, {'}', followingChunkTarget},
};

static int64_t byteBack(int64_t position) { return position - 1; }
static int64_t byteOn(int64_t position) { return position + 1; }
static int64_t rowBack(int64_t position) { return position - viewer.columns; }
static int64_t rowOn(int64_t position) { return position + viewer.columns; }
static int64_t pageBack(int64_t position) { return position - viewer.pageSize; }
static int64_t pageOn(int64_t position) { return position + viewer.pageSize; }
static int64_t fileStart(int64_t) { return 0; }
static int64_t lastPage(int64_t) { return viewedExtent() - viewer.pageSize; }

static const MoveKeyRecipe kMoveKeys[] = {
    {kKeyLeft, byteBack},     {kKeyRight, byteOn},       {kKeyUp, rowBack},
    {kKeyDown, rowOn},        {kKeyPageUp, pageBack},    {kKeyPageUpAlt, pageBack},
    {kKeyPageDown, pageOn},   {kKeyPageDownAlt, pageOn}, {kKeyHome, fileStart},
    {kKeyHomeAlt, fileStart}, {kKeyEnd, lastPage},       {kKeyEndAlt, lastPage},
};

static int64_t elementSize() { return ElementSizeTable[currentDisplayFormat()]; }
static int64_t elementBack(int64_t point) { return point - elementSize(); }
static int64_t elementOn(int64_t point) { return point + elementSize(); }

// The reading point's keys go from the point; the page moves only when the
// point would leave it. Past either end of the file a key does nothing.
static const MoveKeyRecipe kPointKeys[] = {
    {'z', elementBack},
    {'x', elementOn},
    {'^', rowBack},
    {'v', rowOn},
};

// Where no record lies that way a record key moves nothing; it draws the row
// again, whose field line tells how far a count of records got when that is
// why, and the count goes on.
static const MoveKeyRecipe kRecordKeys[] = {
    {'e', previousRecordTarget},
    {'r', nextRecordTarget},
};

static bool runCharacterKey(int key) {
  for (const KeyRecipe& recipe : kCharacterKeys) {
    if (recipe.key != key) continue;
    LWControl* control = recipe.control ? viewer.*recipe.control : nullptr;
    if (recipe.value != kKeepValue) setControlValue(control, recipe.value);
    if (recipe.handler) recipe.handler(control, nullptr);
    return true;
  }
  return false;
}

template <size_t count>
static const MoveKeyRecipe* findMoveKey(const MoveKeyRecipe (&recipes)[count], int key) {
  for (const MoveKeyRecipe& recipe : recipes)
    if (recipe.key == key) return &recipe;
  return nullptr;
}

void onKey(LWPanel*, void*, int key) {
  if (!viewingFile()) return;
  const int code = key & 0xFFFF;
  if (runCharacterKey(code)) return;
  // The chunk line tells the chunk at the reading point, so the chunk keys go from there.
  if (const MoveKeyRecipe* chunkKey = findMoveKey(kChunkKeys, code)) {
    const int64_t target = chunkKey->target(viewer.readingPoint);
    if (target != kNoChunkTarget)
      moveTo(0, target);
    else if (chunkLookupUnfinished())
      redrawInfoRow();
  } else if (const MoveKeyRecipe* pointKey = findMoveKey(kPointKeys, code)) {
    movePointTo(pointKey->target(viewer.readingPoint));
  } else if (const MoveKeyRecipe* recordKey = findMoveKey(kRecordKeys, code)) {
    const int64_t target = recordKey->target(viewer.readingPoint);
    if (target != kNoChunkTarget)
      movePointTo(target);
    else
      redrawInfoRow();
  } else if (const MoveKeyRecipe* moveKey = findMoveKey(kMoveKeys, code)) {
    moveTo(moveKey->target(viewer.position), 0);
  }
}

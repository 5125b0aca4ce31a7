#include "panel/control_events.h"

#include "panel/info_row.h"
#include "render/page_drawing.h"
#include "state/control_values.h"
#include "state/viewer_state.h"

// Redraws only when the control reports a value other than the stored one.
static void takeChoice(LWControl* control, const char* const* items, int* field) {
  int value = getChoice(control, items);
  if (value == *field) return;
  *field = value;
  redrawPageAndRow();
}

void onTypeChanged(LWControl* control, void*) { takeChoice(control, typeItems, &viewer.dataType); }

void onByteOrderChanged(LWControl* control, void*) {
  takeChoice(control, byteOrderItems, &viewer.byteOrder);
}

// Each event flips the flag once; the toggle's value is not consulted.
void onUnsignedToggled(LWControl*, void*) {
  viewer.unsignedInts = !viewer.unsignedInts;
  redrawPageAndRow();
}

void onColumnsChanged(LWControl* control, void*) {
  int value = getControlValueIn(control, 1, kMaxColumns);
  // Narrower rows leave the old right-hand text behind unless it is erased.
  if (value < viewer.columns) {
    clearRows(1, kValueFirstCell, kValueLastCell);
    clearRows(1, kTextFirstCell, kTextLastCell);
  }
  viewer.columns = value;
  viewer.pageSize = value * kRowsPerPage;
  redrawPageAndRow();
}

#include "state/viewer_state.h"

#include <cstdio>
#include <cstring>

const char* const typeItems[] = {"Byte", "Word", "Long", "Float", "Double", nullptr};
const char* const byteOrderItems[] = {"Intel", "Motorola", nullptr};
const char* const jumpModeItems[] = {"Absolute", "Forward", "Backward", nullptr};
const char* const searchModeItems[] = {"Text", "Text + Hex", "Current", nullptr};

void setValuesAtLoad(ViewerState* state) {
  std::memset(state, 0, sizeof *state);
  state->fileDescriptor = -1;
  state->columns = kMaxColumns;
  state->pageSize = kMaxPageSize;
  state->printFields = kPrintPosition | kPrintBuffer | kPrintPrintable;
  std::snprintf(state->comment, sizeof state->comment, "%s", "Hexlume Output");
  std::snprintf(state->outputPath, sizeof state->outputPath, "%s", "out.txt");
  state->intValue.asInt.type = kValueInt;
  state->stringValue.asString.type = kValueString;
}

ViewerState viewer;

// Filled in place when the module is loaded: the record is too large to be
// built on the loading thread's stack and copied.
static const bool valuesAtLoadSet = (setValuesAtLoad(&viewer), true);

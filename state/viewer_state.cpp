#include "state/viewer_state.h"

#include <cstring>

const char* const typeItems[] = {"Byte", "Word", "Long", "Float", "Double", nullptr};
const char* const byteOrderItems[] = {"Intel", "Motorola", nullptr};
const char* const jumpModeItems[] = {"Absolute", "Forward", "Backward", nullptr};
const char* const searchModeItems[] = {"Text", "Text + Hex", "Current", nullptr};

ViewerState initialViewerState() {
  ViewerState state{};
  state.columns = kMaxColumns;
  state.pageSize = kMaxPageSize;
  state.printColumns = kPrintPosition | kPrintBuffer | kPrintPrintable;
  std::strcpy(state.comment, "Hexlume Output");
  std::strcpy(state.outputPath, "out.txt");
  state.intValue.asInt.type = kValueInt;
  state.stringValue.asString.type = kValueString;
  return state;
}

ViewerState viewer = initialViewerState();

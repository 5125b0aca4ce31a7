// Every control value passes through the shared records intValue and
// stringValue, as the host expects; these are the only places that fill them.
#pragma once

#include <cstring>

#include "state/viewer_state.h"

int getControlInt(LWControl* control, int attribute);
void setControlInt(LWControl* control, int attribute, int value);
void setControlPointer(LWControl* control, int attribute, void* pointer);
void getControlText(LWControl* control, char* buffer, int bufferLength);
void setControlText(LWControl* control, const char* text, int bufferLength);

// A text that fills its buffer may be the host's cut of a longer one: a name
// cut short can name another, existing file, so such a name is not acted on.
inline bool fillsBuffer(const char* text, int bufferLength) {
  return std::strlen(text) >= static_cast<size_t>(bufferLength - 1);
}

inline int getControlValue(LWControl* control) { return getControlInt(control, kAttrValue); }

// The host is trusted to keep a control's value in its range, but a value
// outside it would index past a table or a buffer: it is taken to the nearer end.
int getControlValueIn(LWControl* control, int lowest, int highest);

// A popup's value is the place of an item in its null-ended list.
int itemCount(const char* const* items);
inline int getChoice(LWControl* control, const char* const* items) {
  return getControlValueIn(control, 0, itemCount(items) - 1);
}

// A text the host hands back is copied no further than the buffer holds, and ended.
void copyHostText(char* buffer, int bufferLength, const char* text);
inline void setControlValue(LWControl* control, int value) {
  setControlInt(control, kAttrValue, value);
}

// Each move sets x first, then y, as the host expects.
void moveControl(LWControl* control, int x, int y);
inline int rightEdgeOf(LWControl* control) {
  return getControlInt(control, kAttrX) + getControlInt(control, kAttrWidth);
}

// The host carries functions in a value's pointer member.
template <typename Function>
void* functionAddress(Function* function) {
  return reinterpret_cast<void*>(function);
}

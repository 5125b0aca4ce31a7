#include "state/control_values.h"

int getControlInt(LWControl* control, int attribute) {
  control->get(control, attribute, &viewer.intValue);
  return viewer.intValue.asInt.value;
}

void setControlInt(LWControl* control, int attribute, int value) {
  viewer.intValue.asInt.value = value;
  control->set(control, attribute, &viewer.intValue);
}

void setControlPointer(LWControl* control, int attribute, void* pointer) {
  viewer.intValue.asInt.pointer = pointer;
  control->set(control, attribute, &viewer.intValue);
}

void getControlText(LWControl* control, char* buffer, int bufferLength) {
  buffer[0] = '\0';
  viewer.stringValue.asString.buffer = buffer;
  viewer.stringValue.asString.bufferLength = bufferLength;
  control->get(control, kAttrValue, &viewer.stringValue);
  buffer[bufferLength - 1] = '\0';
}

void setControlText(LWControl* control, const char* text, int bufferLength) {
  viewer.stringValue.asString.buffer = const_cast<char*>(text);
  viewer.stringValue.asString.bufferLength = bufferLength;
  control->set(control, kAttrValue, &viewer.stringValue);
}

void moveControl(LWControl* control, int x, int y) {
  setControlInt(control, kAttrX, x);
  setControlInt(control, kAttrY, y);
}

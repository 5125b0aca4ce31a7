/*
 * Reads and writes control attributes through the control's get and set callbacks, passing
 * viewer.intValue or viewer.stringValue as the value record. Getters clear the record and return
 * what the host left in it; setters fill the record and call set. Text is copied only as far as
 * the buffer's length, and every buffer filled here is ended with a NUL.
 */
#include "state/control_values.h"

int getControlInt(LWControl* control, int attribute) {
  // A host that writes nothing back must not leave the last answer standing.
  viewer.intValue.asInt.value = 0;
  viewer.intValue.asInt.pointer = nullptr;
  control->get(control, attribute, &viewer.intValue);
  return viewer.intValue.asInt.value;
}

int getControlValueIn(LWControl* control, int lowest, int highest) {
  const int value = getControlValue(control);
  // With lowest 0 and highest 4, 7 gives 4 and -1 gives 0.
  return value < lowest ? lowest : value > highest ? highest : value;
}

int itemCount(const char* const* items) {
  // The list must end with a null pointer.
  int count = 0;
  while (items[count]) ++count;
  return count;
}

void copyHostText(char* buffer, int bufferLength, const char* text) {
  int length = 0;
  while (length < bufferLength - 1 && text[length] != '\0') ++length;
  std::memcpy(buffer, text, static_cast<size_t>(length));
  buffer[length] = '\0';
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
  // Ends the text even where the host filled the whole buffer without a NUL.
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

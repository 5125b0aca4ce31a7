// The host's message boxes.
#pragma once

struct LWMessageFuncs {
  void (*info)(const char* text, const char* secondLine);
  void (*error)(const char* text, const char* secondLine);
};

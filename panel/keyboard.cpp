#include "panel/keyboard.h"

void onKey(LWPanel*, void*, int) {}

#include "panel/file_selection.h"

void requestFile(LWControl*, void*) {}
void openSelectedFile(LWControl*, void*) {}
void requestFileHook(LWPanel*, void*) {}

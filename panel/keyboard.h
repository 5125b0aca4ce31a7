// Keyboard commands of the viewer panel.
#pragma once

#include "host/panel.h"

void onKey(LWPanel* panel, void* userData, int key);

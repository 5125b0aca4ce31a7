// Handlers of the controls that change how the page is read.
#pragma once

#include "host/panel.h"

void onTypeChanged(LWControl* control, void* userData);
void onUnsignedToggled(LWControl* control, void* userData);
void onByteOrderChanged(LWControl* control, void* userData);
void onColumnsChanged(LWControl* control, void* userData);

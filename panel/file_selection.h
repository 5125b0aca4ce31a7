// Choosing a file with the host's requester or by name, and opening it.
#pragma once

#include "host/panel.h"

void requestFile(LWControl* control, void* userData);
void openSelectedFile(LWControl* control, void* userData);
void requestFileHook(LWPanel* panel, void* userData);

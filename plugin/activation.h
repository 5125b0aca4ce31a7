// The activation: one modal viewing period per call from the host.
#pragma once

#include "host/module.h"

void* moduleStartup();
void moduleShutdown(void* value);
int activateViewer(int version, GlobalFunc* global, void* local, void* serverData);
int runViewer(GlobalFunc* global);

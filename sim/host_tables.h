// Inside the stand-in host: how its service tables are filled and how a
// handle from the module is turned back into the host's record.
#pragma once

#include <string>

#include "sim/host.h"

namespace sim {

void fillRasterFuncs(LWRasterFuncs& rasterFuncs);
void fillPanelFuncs(LWPanelFuncs& panelFuncs, LWDrawFuncs& drawFuncs);
void recordFault(const std::string& fault);
void requireGlobalFun(const char* function);

// Modal: runs the next queued driver on the panel and returns its verdict.
int openPanel(LWPanel* handle, int flags);

// Null, with a fault recorded, when the handle is unknown or already destroyed.
Panel* livePanel(LWPanel* handle, const char* function);
Control* liveControl(LWControl* handle, const char* function);
Raster* liveRaster(LWRaster* handle, const char* function);

// Whether the host skips a draw onto a panel because it falls outside the
// host's paintedArea.
bool skipsDraw(int x, int y, int width, int height);

// Draw into a panel's framebuffer on the module's behalf, clipped, and mark
// the pixels as the module's.
void copyByModule(Panel& panel, int x, int y, int width, int height, const Rgb* source,
                  int sourceStride);
void fillByModule(Panel& panel, int x, int y, int width, int height, Rgb colour);

// The host's own look of a control, drawn into the panel's framebuffer.
void paintControl(Panel& panel, const Control& control);
void drawHostText(Image& image, int x, int y, const std::string& text, Rgb colour);
int hostTextWidth(const std::string& text);

}  // namespace sim

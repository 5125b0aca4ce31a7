#include "plugin/activation.h"

#include <cstdint>

#include "host/codes.h"
#include "state/control_values.h"
#include "panel/file_selection.h"
#include "panel/keyboard.h"
#include "panel/panel_layout.h"
#include "render/glyphs.h"
#include "state/viewer_state.h"

void* moduleStartup() { return reinterpret_cast<void*>(static_cast<uintptr_t>(4)); }

void moduleShutdown(void*) {}

int activateViewer(int, GlobalFunc* global, void*, void*) {
  int result = runViewer(global);
  if (result != kActivationDone) return result;
  if (viewer.file) {
    std::fclose(viewer.file);
    viewer.file = nullptr;
  }
  return kActivationDone;
}

static void destroyRasters() {
  for (LWRaster*& raster : viewer.glyphRasters) {
    if (raster) viewer.rasterFuncs->destroy(raster);
    raster = nullptr;
  }
  if (viewer.iconRaster) {
    viewer.rasterFuncs->destroy(viewer.iconRaster);
    viewer.iconRaster = nullptr;
  }
}

int runViewer(GlobalFunc* global) {
  viewer.hostByteOrder = kIntel;

  // All four are asked for before any answer is looked at.
  void* messages = global(kMessageService, 0);
  void* fileRequest = global(kFileRequestService, 0);
  void* rasters = global(kRasterService, 0);
  void* panels = global(kPanelService, 0);
  if (!messages || !fileRequest || !rasters || !panels) return kActivationMissingService;
  viewer.messageFuncs = static_cast<LWMessageFuncs*>(messages);
  viewer.fileRequest = reinterpret_cast<LWFileReqFunc*>(fileRequest);
  viewer.rasterFuncs = static_cast<LWRasterFuncs*>(rasters);
  viewer.panelFuncs = static_cast<LWPanelFuncs*>(panels);
  viewer.panelFuncs->globalFun = global;

  viewer.panel = viewer.panelFuncs->create("Hexlume", nullptr);
  if (!viewer.panel) {
    viewer.messageFuncs->error("Hexlume couldn't create its panel,", "not sure why.");
    return kActivationDone;
  }
  viewer.panelFuncs->set(viewer.panel, kPanelKeyHandler, functionAddress(onKey));
  viewer.panelFuncs->set(viewer.panel, kPanelHook, functionAddress(requestFileHook));

  viewer.glyphRasters[0] = makeGlyphRaster(kColourOffsetsText, kColourOffsetsBackground);
  viewer.glyphRasters[1] = makeGlyphRaster(kColourValuesText, kColourValuesBackground);
  viewer.glyphRasters[2] = makeGlyphRaster(kColourPrintableText, kColourPrintableBackground);

  buildPanel();
  viewer.panelFuncs->open(viewer.panel, kOpenBlocking);

  viewer.panelFuncs->destroy(viewer.panel);
  destroyRasters();
  return kActivationDone;
}

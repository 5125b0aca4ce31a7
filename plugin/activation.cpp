#include "plugin/activation.h"

#include <cstdint>
#include <initializer_list>

#include "host/codes.h"
#include "panel/file_selection.h"
#include "panel/keyboard.h"
#include "panel/panel_layout.h"
#include "panel/viewer_events.h"
#include "render/glyphs.h"
#include "state/control_values.h"
#include "state/file_status.h"
#include "state/viewer_state.h"

// The host takes a null result for a start that failed and never reads the
// value otherwise: any constant other than null says the module is ready,
// without allocating anything that the shutdown would have to free.
void* moduleStartup() { return reinterpret_cast<void*>(static_cast<uintptr_t>(4)); }

void moduleShutdown(void*) {}

// The one viewer record serves one activation at a time: a second one, from
// inside the first panel's callbacks, would overwrite the open panel's handles.
static int refuseSecondActivation(GlobalFunc* global) {
  auto* messages = static_cast<LWMessageFuncs*>(global(kMessageService, 0));
  if (messages && messages->error) messages->error("Hexlume is already open", nullptr);
  return kActivationDone;
}

int activateViewer(int, GlobalFunc* global, void*, void*) {
  if (viewer.activationRunning) return refuseSecondActivation(global);
  viewer.activationRunning = 1;
  int result = runViewer(global);
  viewer.activationRunning = 0;
  if (result != kActivationDone) return result;
  stopViewing();
  return kActivationDone;
}

static void destroyRasters() {
  for (LWRaster*& raster : viewer.glyphRasters) {
    if (raster) viewer.rasterFuncs->destroy(raster);
    raster = nullptr;
  }
  for (LWRaster** raster : {&viewer.iconRaster, &viewer.markRaster}) {
    if (*raster) viewer.rasterFuncs->destroy(*raster);
    *raster = nullptr;
  }
}

// Every entry the viewer will call: an empty one would send the call to address 0.
static bool tablesComplete() {
  const LWMessageFuncs* messages = viewer.messageFuncs;
  const LWRasterFuncs* rasters = viewer.rasterFuncs;
  const LWPanelFuncs* panels = viewer.panelFuncs;
  return messages->info && messages->error && rasters->drawPixel && rasters->drawRGBPixel &&
         rasters->drawBox && rasters->create && rasters->destroy && rasters->blitPanel &&
         panels->create && panels->destroy && panels->open && panels->set && panels->addControl &&
         panels->drawFuncs && panels->drawFuncs->drawBox;
}

static int reportNoPanel() {
  viewer.messageFuncs->error("Hexlume couldn't create its panel,", "not sure why.");
  return kActivationDone;
}

// The host calls these with the panel; one that is not ours is ignored.
// A key acts on the file as it is now, as every control event does.
static void keyWhileOpen(LWPanel* panel, void* userData, int key) {
  runViewerEventOnFileNow(panel == viewer.panel, [&] { onKey(panel, userData, key); });
}

static void hookWhileOpen(LWPanel* panel, void* userData) {
  runViewerEvent(panel == viewer.panel, [&] { requestFileHook(panel, userData); });
}

int runViewer(GlobalFunc* global) {
  // Every machine the host runs on (x86-64, and Apple silicon on the Mac)
  // holds numbers least significant byte first.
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
  if (!tablesComplete()) return kActivationMissingService;
  viewer.panelFuncs->globalFun = global;

  viewer.panel = viewer.panelFuncs->create("Hexlume", nullptr);
  if (!viewer.panel) return reportNoPanel();
  viewer.panelFuncs->set(viewer.panel, kPanelKeyHandler, functionAddress(keyWhileOpen));
  viewer.panelFuncs->set(viewer.panel, kPanelHook, functionAddress(hookWhileOpen));

  viewer.glyphRasters[0] = makeGlyphRaster(kColourOffsetsText, kColourOffsetsBackground);
  viewer.glyphRasters[1] = makeGlyphRaster(kColourValuesText, kColourValuesBackground);
  viewer.glyphRasters[2] = makeGlyphRaster(kColourPrintableText, kColourPrintableBackground);

  // A control the host could not make is met as a panel it could not make.
  const bool built = buildPanel();
  if (built) {
    viewer.panelOpen = 1;
    viewer.panelFuncs->open(viewer.panel, kOpenBlocking);
    viewer.panelOpen = 0;
  }

  viewer.panelFuncs->destroy(viewer.panel);
  destroyRasters();
  return built ? kActivationDone : reportNoPanel();
}

/*
 * Lets one host callback act at a time through viewer.eventRunning, and within it only the canvas
 * draw that redrawCanvas asks for.
 */
#include "panel/viewer_events.h"

#include "panel/info_row.h"
#include "render/page_drawing.h"
#include "state/file_status.h"
#include "state/viewer_state.h"

bool beginViewerEvent(bool ours) {
  if (!ours || !viewer.panelOpen || viewer.eventRunning) return false;
  viewer.eventRunning = 1;
  return true;
}

void endViewerEvent() { viewer.eventRunning = 0; }

void redrawCanvas(LWControl* canvas) {
  viewer.redrawAsked = canvas;
  canvas->draw(canvas, kDrawModeFull);
  // Cleared even if the host never drew, so a later draw is not taken as asked.
  viewer.redrawAsked = nullptr;
}

bool takeAskedRedraw(LWControl* canvas) {
  if (!viewer.eventRunning || canvas != viewer.redrawAsked) return false;
  viewer.redrawAsked = nullptr;
  return true;
}

void redrawIfFileChanged() {
  if (remeasureFile()) redrawPageAndRow();
}

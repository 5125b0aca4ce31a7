// The one gate through which every call of the host into the viewer passes:
// a key, a control event, the hook and a canvas draw.
#pragma once

#include "host/panel.h"

// Whether a call of the host for one of the viewer's own panel or controls
// (`ours`) may act now; when it may, it is the running viewer event until
// endViewerEvent. A host may call back after the panel has closed, and may
// run panel events while the module waits inside one of its calls (a box,
// the print dialog, a redraw, a control read): acting then would close or
// swap the file under the running event, and overwrite the shared value
// record before the running event has taken its answer. Such a call does
// nothing, as if it had never come.
bool beginViewerEvent(bool ours);
void endViewerEvent();

// The one guard of every host callback: the action runs as the viewer event
// when the call may act now, and otherwise the call does nothing.
template <typename Action>
void runViewerEvent(bool ours, Action action) {
  if (!beginViewerEvent(ours)) return;
  action();
  endViewerEvent();
}

// Before an action that does not draw the page itself: a file that changed
// since the page was drawn gets its page drawn anew.
void redrawIfFileChanged();

// Another program may change the file between two callbacks, so a key or a
// control event first takes the file as it is now: one measure per callback
// serves every move, draw, search and print it makes.
template <typename Action>
void runViewerEventOnFileNow(bool ours, Action action) {
  runViewerEvent(ours, [&action] {
    redrawIfFileChanged();
    action();
  });
}

// Has the host redraw the canvas at once. The draw callback the host runs
// from inside this call belongs to the running event, and acts.
void redrawCanvas(LWControl* canvas);

// Whether a draw of this canvas is the one redrawCanvas asked for; a second
// draw inside it is not.
bool takeAskedRedraw(LWControl* canvas);

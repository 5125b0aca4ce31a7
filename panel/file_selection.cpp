#include "panel/file_selection.h"

#include <cstdio>
#include <initializer_list>

#include "chunks/chunk_reader.h"
#include "panel/viewer_events.h"
#include "state/control_values.h"
#include "state/file_status.h"
#include "state/viewed_file.h"
#include "state/viewer_state.h"

// The first requester after loading starts in the host's content folder.
static void seedRequestFolder() {
  auto* directoryInfo =
      reinterpret_cast<LWDirInfoFunc*>(viewer.panelFuncs->globalFun(kDirectoryInfoService, 0));
  if (!directoryInfo) return;
  const char* folder = directoryInfo("Content");
  if (!folder) return;
  copyHostText(viewer.requestPath, kNameLength, folder);
}

// A requester that fills a buffer to its last byte leaves it unended.
static void endRequesterTexts() {
  for (char* text : {viewer.requestName, viewer.requestPath, viewer.fileName})
    text[kNameLength - 1] = '\0';
}

void requestFile(LWControl*, void*) {
  if (viewer.fileName[0] == '\0') seedRequestFolder();
  int result = viewer.fileRequest("View", viewer.requestName, viewer.requestPath, viewer.fileName,
                                  kNameLength);
  endRequesterTexts();
  if (result < 0) return;
  setControlText(viewer.fileNameField, viewer.fileName, kNameLength);
  openSelectedFile(viewer.fileNameField, nullptr);
}

void requestFileHook(LWPanel*, void*) { requestFile(viewer.newButton, nullptr); }

static void refuseFile(const char* why) { viewer.messageFuncs->error(why, viewer.fileName); }

void openSelectedFile(LWControl* control, void*) {
  getControlText(control, viewer.fileName, kNameLength);
  if (viewer.fileName[0] == '\0') return;
  stopViewing();
  FileFacts facts;
  // Refused like a name that does not open: it may be the cut of a longer one.
  const int descriptor =
      fillsBuffer(viewer.fileName, kNameLength) ? -1 : openViewedFile(viewer.fileName, &facts);
  if (descriptor < 0) {
    refuseFile("Couldn't open");
    return;
  }
  // Beyond ten digits the offsets column could no longer tell rows apart.
  if (facts.size > kLargestViewableFile) {
    closeCall()(descriptor);
    refuseFile("File too large to view");
    return;
  }
  // Another file of the same size and date must not find this one's chunks.
  forgetChunks();
  startViewing(descriptor, facts);
  redrawCanvas(viewer.dumpCanvas);
}

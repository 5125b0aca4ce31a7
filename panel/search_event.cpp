#include "panel/search_event.h"

#include <cstdint>

#include "panel/page_moves.h"
#include "panel/viewer_events.h"
#include "search/file_scan.h"
#include "search/search_pattern.h"
#include "state/control_values.h"
#include "state/file_status.h"
#include "state/viewer_state.h"

// The file is looked for only after the last read from the host, so that the
// scan never runs on a file closed while the host had the call.
int takeSearchPattern() {
  viewer.searchMode = getChoice(viewer.searchModePopup, searchModeItems);
  char text[64];
  getControlText(viewer.searchField, text, sizeof text);
  return text[0] == '\0' ? kNoSearchText : buildPattern(text);
}

void onSearch(LWControl*, void*) {
  int length = takeSearchPattern();
  if (!viewingFile() || length == kNoSearchText) return;
  // Taken after the last host call, which may have run while the file changed,
  // so the scan ends where the page ends and every hit is a place to move to.
  redrawIfFileChanged();
  int64_t hit = length > 0
                    ? findInFile(viewer.fileDescriptor, viewer.position, length, viewedExtent())
                    : kNoOccurrence;
  if (hit == kScanReadFailed) {
    reportReadFailure(kCouldNotRead);
    return;
  }
  // The file may have been cut short while the scan read it: a hit that it
  // no longer holds is no place to move to.
  if (hit >= 0) {
    redrawIfFileChanged();
    if (hit + length > viewedExtent()) hit = kNoOccurrence;
  }
  if (hit == kNoOccurrence) {
    viewer.messageFuncs->info(kSearchNotFound, nullptr);
    return;
  }
  moveTo(0, hit);
}

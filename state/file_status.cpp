#include "state/file_status.h"

#include <cstdio>

#include "state/control_values.h"
#include "state/file_date.h"
#include "state/navigation.h"
#include "state/viewer_state.h"

static void showFileFacts(const FileFacts& facts) {
  char size[24];
  std::snprintf(size, sizeof size, "%lld", static_cast<long long>(facts.size));
  setControlText(viewer.sizeInfo, size, sizeof size);
  char date[24];
  formatFileDate(facts.modified, date, sizeof date);
  setControlText(viewer.dateInfo, date, sizeof date);
}

static void takeFacts(const FileFacts& facts) {
  viewer.pageBytesHeld = 0;
  viewer.fileSize = facts.size;
  viewer.fileModified = facts.modified;
  viewer.fileIdentity = facts.identity;
  viewer.fileChanged = facts.changed;
  showFileFacts(facts);
}

void startViewing(int descriptor, const FileFacts& facts) {
  viewer.fileDescriptor = descriptor;
  viewer.position = 0;
  viewer.readingPoint = 0;
  viewer.unreadablePage = -1;
  takeFacts(facts);
  showPositionOnSlider();
}

void stopViewing() {
  if (!viewingFile()) return;
  closeCall()(viewer.fileDescriptor);
  viewer.fileDescriptor = -1;
}

static void takeChangedFacts(const FileFacts& facts) {
  takeFacts(facts);
  viewer.position = clampedToFile(viewer.position);
  keepReadingPointOnPage();
  showPositionOnSlider();
}

// Many programs save by renaming a new file over the old name, and a link
// may be pointed at a new version: the open handle would go on showing a
// file the name no longer means. False when it cannot be opened, or is the
// open file after all.
static bool followShownName() {
  FileFacts facts;
  const int descriptor = openViewedFile(viewer.fileName, &facts);
  if (descriptor < 0) return false;
  if (sameFileIdentity(facts.identity, viewer.fileIdentity)) {
    closeCall()(descriptor);
    return false;
  }
  stopViewing();
  viewer.fileDescriptor = descriptor;
  viewer.unreadablePage = -1;
  takeChangedFacts(facts);
  viewer.messageFuncs->info(kFollowedSavedFile, viewer.fileName);
  return true;
}

// The open file's facts now, with one look at the file system: the name's
// own, where it names the open file. *another when it names another file; a
// name that names nothing (deleted) leaves the open file to be measured.
static bool measureShownFile(FileFacts* facts, bool* another) {
  *another = false;
  if (identifyCall()(viewer.fileName, facts)) {
    if (sameFileIdentity(facts->identity, viewer.fileIdentity)) return true;
    *another = true;
  }
  return measureFile(viewer.fileDescriptor, facts);
}

// Another program may grow, shrink or rewrite the file while it is shown; a
// size kept from the open would let the page, the search and the print
// contradict each other and the Size display.
bool remeasureFile() {
  if (!viewingFile()) return false;
  FileFacts facts;
  bool another = false;
  const bool measured = measureShownFile(&facts, &another);
  if (another && followShownName()) return true;
  if (!measured) return false;
  if (facts.size == viewer.fileSize && facts.modified == viewer.fileModified &&
      facts.changed == viewer.fileChanged)
    return false;
  takeChangedFacts(facts);
  return true;
}

bool fileChangedSinceMeasured() {
  FileFacts facts;
  bool another = false;
  if (!measureShownFile(&facts, &another)) return true;
  return another || facts.size != viewer.fileSize || facts.modified != viewer.fileModified ||
         facts.changed != viewer.fileChanged;
}

void reportReadFailure(const char* text) { viewer.messageFuncs->error(text, viewer.fileName); }

// One run of the viewer in the stand-in host, and what a user does in it: the
// controls found by what they show, files typed into the file-name field,
// settings made with keys, and the module's messages relayed to stderr.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/host.h"

namespace cli {

struct Viewer {
  sim::Panel* panel = nullptr;
  sim::Control* fileNameField = nullptr;
  sim::Control* dumpCanvas = nullptr;
  sim::Control* dateInfo = nullptr;
  sim::Control* typePopup = nullptr;
  sim::Control* unsignedToggle = nullptr;
  sim::Control* byteOrderPopup = nullptr;
  sim::Control* columnsSlider = nullptr;
  sim::Control* jumpField = nullptr;
  sim::Control* searchButton = nullptr;
  sim::Control* modInfo = nullptr;
  sim::Control* scrollSlider = nullptr;
  sim::Control* sizeInfo = nullptr;
  sim::Control* jumpModePopup = nullptr;
  sim::Control* searchField = nullptr;
  sim::Control* searchModePopup = nullptr;
  sim::Control* newButton = nullptr;
  sim::Control* infoRow = nullptr;
};

// -1 leaves a setting as the panel shows it.
struct ViewSettings {
  int dataType = -1;  // 0 byte .. 4 double
  int unsignedInts = -1;
  int byteOrder = -1;  // 0 intel, 1 motorola
  int columns = -1;
};

// The viewer keeps names in 256-byte buffers and refuses one that fills its
// buffer, since the host may have cut it: it takes at most 254 characters.
constexpr size_t kNameCapacity = 255;

extern const char* const kTypeNames[];   // byte word long float double
extern const char* const kOrderNames[];  // intel motorola

// Where this command looks for its module, in order: beside it, as built and as
// unpacked on Windows, then where an installed tree keeps it.
std::vector<std::string> modulePlaces();

// Loads the module, opens the viewer and runs `work` while its panel is open;
// returns what `work` returns, or 1 when no viewer panel came up.
int withViewerOpen(const std::string& modulePath, const std::function<int(Viewer&)>& work);

// The message boxes shown since the last call of this or relayMessages.
std::vector<sim::Message> takeNewMessages();
// "hexlume: text second line"
std::string messageLine(const sim::Message& message);
// Prints the message boxes shown since the last call to stderr;
// true when one of them was an error box.
bool relayMessages();
// The same for boxes already taken, each with its reason where the command
// can tell one.
bool relayMessageList(const std::vector<sim::Message>& messages);

// The call log is the host's record for tests; the command needs none of it,
// and it would grow with every page drawn.
void forgetCalls();

// Typed into the file-name field and confirmed; false when the module refused it.
bool openFile(Viewer& viewer, const std::string& path);
void applySettings(Viewer& viewer, const ViewSettings& settings);
void jumpTo(Viewer& viewer, const std::string& number);
void pressKey(Viewer& viewer, int key);

// The offset of the page's first row, as the view shows it; -1 if blank.
int64_t shownOffset(Viewer& viewer);

// The row below the controls as read back from its pixels, all of it at the
// reading point: the point in hexadecimal, the chunk line (empty for a file
// without chunks), the field line (empty where no field table applies) and,
// when asked for, each byte order's values joined into one line.
struct InfoRowShown {
  std::string position;
  std::string chunkLine;
  std::string fieldLine;
  std::string intelValues;
  std::string motorolaValues;
};
InfoRowShown readInfoRow(Viewer& viewer, bool withValues);
// The row's values lines as the panel breaks them, from the Intel line on.
std::vector<std::string> readValueLines(Viewer& viewer);
// For a command that makes no picture and reads back only area: the host
// paints nothing else, and keeps no record of the draws. An empty area
// paints nothing at all.
void paintOnly(const sim::Area& area);

}  // namespace cli

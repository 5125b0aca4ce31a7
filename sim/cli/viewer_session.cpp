/*
 * Runs one viewer session through the sim host. withViewerOpen loads the module and waits for its
 * panel. It identifies each control by kind, label, first popup item or canvas size, then hands
 * the filled Viewer to a callback. Actions go through the host the way a user's would: typing into
 * fields, pressing keys or moving the slider, each clearing the call log afterwards. A shared
 * counter, relayedMessages, makes each module message print once. The info row and the offsets
 * column are read back as text from canvas cells.
 */
#include "sim/cli/viewer_session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "sim/cli/failure_reason.h"
#include "sim/cli/message_output.h"
#include "sim/cli/printable_text.h"
#include "sim/platform.h"

namespace cli {

// The row as the module draws it: 78 cells wide, the position and chunk line
// on up to three lines, the field line led by its name, then each byte order
// led by its name.
constexpr int kInfoRowCells = 78;
constexpr int kChunkLineRows = 3;
// Three chunk rows plus four gives seven lines; neither readInfoRow nor readValueLines reads past
// them.
constexpr int kInfoRowLines = kChunkLineRows + 4;
// 12 * 7 + 6 = 90, the height by which findViewer picks out the info row canvas.
constexpr int kInfoRowHeight = 12 * kInfoRowLines + 6;
// Each lead is nine characters wide, which is why readInfoRow skips with substr(9) and
// find_first_not_of(' ', 9).
constexpr const char* kIntelLead = "Intel    ";
constexpr const char* kMotorolaLead = "Motorola ";
constexpr const char* kFieldLead = "Field    ";

const char* const kTypeNames[] = {"byte", "word", "long", "float", "double"};
const char* const kOrderNames[] = {"intel", "motorola"};

// Counts the host messages already relayed; withViewerOpen resets it and takeNewMessages advances
// it.
static size_t relayedMessages = 0;

#if defined(_WIN32)
constexpr const char* kModuleFile = "hexlume.p";
#else
constexpr const char* kModuleFile = "hexlume.so";
#endif

// The system gives the command's own file with every symbolic link resolved,
// so a link to the command from any folder leads to the same places.
std::vector<std::string> modulePlaces() {
  std::string executable = sim::executablePath();
  // For a bare name find_last_of gives npos, and npos + 1 wraps to zero, leaving an empty folder.
  std::string folder = executable.substr(0, executable.find_last_of("/\\") + 1);
  return {folder + kModuleFile, folder + HEXLUME_INSTALLED_MODULE_FOLDER + "/" + kModuleFile};
}

static std::string currentFolder() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).u8string();
  // A failed current_path yields "." instead of throwing.
  return error ? "." : folder;
}

// Popups are told apart by their first item; the first match in panel order wins.
static sim::Control* popupListing(sim::Panel& panel, const std::string& firstItem) {
  for (auto& control : panel.controls)
    if (control->kindName == "PopupControl" && !control->items.empty() &&
        control->items[0] == firstItem)
      return control.get();
  return nullptr;
}

// Unlabelled controls of a kind, top to bottom.
static std::vector<sim::Control*> unlabelled(sim::Panel& panel, const std::string& kindName) {
  std::vector<sim::Control*> found;
  for (auto& control : panel.controls)
    if (control->kindName == kindName && control->label.empty()) found.push_back(control.get());
  // stable_sort keeps panel order for controls at the same y.
  std::stable_sort(found.begin(), found.end(),
                   [](const sim::Control* a, const sim::Control* b) { return a->y < b->y; });
  return found;
}

// The controls as a user tells them apart: by label, by items, by place.
static Viewer findViewer(sim::Panel& panel) {
  Viewer viewer;
  viewer.panel = &panel;
  std::vector<sim::Control*> edits = unlabelled(panel, "EditControl");
  std::vector<sim::Control*> infos = unlabelled(panel, "InfoControl");
  // Exactly two of each kind are required; otherwise these stay null and isComplete rejects the
  // viewer.
  if (edits.size() == 2) viewer.fileNameField = edits[0], viewer.searchField = edits[1];
  if (infos.size() == 2) viewer.dateInfo = infos[0], viewer.sizeInfo = infos[1];
  viewer.dumpCanvas = sim::findCanvas(panel, 474, 390);
  viewer.typePopup = popupListing(panel, "Byte");
  viewer.byteOrderPopup = popupListing(panel, "Intel");
  viewer.jumpModePopup = popupListing(panel, "Absolute");
  viewer.searchModePopup = popupListing(panel, "Text");
  viewer.unsignedToggle = sim::findControlByLabel(panel, "Unsigned");
  viewer.jumpField = sim::findControlByLabel(panel, "Jump");
  viewer.searchButton = sim::findControlByLabel(panel, "Search");
  viewer.modInfo = sim::findControlByLabel(panel, "Mod");
  viewer.newButton = sim::findControlByLabel(panel, "New");
  viewer.columnsSlider = sim::findControl(panel, "MiniSliderControl");
  viewer.scrollSlider = sim::findControl(panel, "VSlideControl");
  viewer.infoRow = sim::findCanvas(panel, 474, kInfoRowHeight);
  return viewer;
}

static bool isComplete(const Viewer& viewer) {
  // Every member except panel must have been found before work may run.
  for (sim::Control* control :
       {viewer.fileNameField, viewer.dumpCanvas, viewer.dateInfo, viewer.typePopup,
        viewer.unsignedToggle, viewer.byteOrderPopup, viewer.columnsSlider, viewer.jumpField,
        viewer.searchButton, viewer.modInfo, viewer.scrollSlider, viewer.sizeInfo,
        viewer.jumpModePopup, viewer.searchField, viewer.searchModePopup, viewer.newButton,
        viewer.infoRow})
    if (!control) return false;
  return true;
}

int withViewerOpen(const std::string& modulePath, const std::function<int(Viewer&)>& work) {
  sim::Host host;
  host.logPixels = false;
  host.contentFolder = currentFolder();
  relayedMessages = 0;
  sim::Module module = sim::loadModule(modulePath, false);
  if (!module.descriptor) {
    writeMessage("hexlume: cannot load the module: " + printableText(module.error));
    return 1;
  }
  int status = 1;
  bool panelShown = false;
  // The callback is queued before activate. status and panelShown are captured by reference, so
  // afterwards they tell whether it ran and what work returned.
  sim::queueDriver(host, [&](sim::Panel& panel) {
    panelShown = true;
    Viewer viewer = findViewer(panel);
    if (isComplete(viewer))
      status = work(viewer);
    else
      writeMessage("hexlume: " + printableText(modulePath) + " does not show the Hexlume viewer");
    return 0;
  });
  // A negative result is only reported. Messages are still relayed, and the return falls to 1 if
  // no panel was shown.
  if (sim::activate(host, module, "LayoutGeneric", "Hexlume") < 0)
    writeMessage("hexlume: " + printableText(modulePath) + " has no Hexlume server");
  // Prints whatever the session left unrelayed, including messages from a failed activation.
  relayMessages();
  return panelShown ? status : 1;
}

std::vector<sim::Message> takeNewMessages() {
  const std::vector<sim::Message>& messages = sim::currentHost().messages;
  // Returns the slice past the counter. With 5 messages and 3 relayed, it returns the last 2 and
  // sets the counter to 5.
  std::vector<sim::Message> fresh(messages.begin() + static_cast<long>(relayedMessages),
                                  messages.end());
  relayedMessages = messages.size();
  return fresh;
}

std::string messageLine(const sim::Message& message) {
  std::string line = "hexlume: " + message.text;
  if (!message.secondLine.empty()) line += " " + shownName(message.secondLine);
  return printableText(line);
}

bool relayMessages() { return relayMessageList(takeNewMessages()); }

bool relayMessageList(const std::vector<sim::Message>& messages) {
  bool error = false;
  for (const sim::Message& message : messages) {
    writeMessage(messageLine(message));
    const std::string reason = failureReason(message);
    if (!reason.empty()) writeMessage("hexlume: " + reason);
    // Every message is printed even after an error one; error only records whether any was one.
    error |= message.error;
  }
  return error;
}

void forgetCalls() { sim::currentHost().calls.clear(); }

bool openFile(Viewer& viewer, const std::string& path) {
  sim::changeText(*viewer.fileNameField, path);
  forgetCalls();
  // Success means no error box was among the messages shown while the name was taken in.
  return !relayMessages();
}

void pressKey(Viewer& viewer, int key) {
  sim::pressKey(*viewer.panel, key);
  forgetCalls();
}

void applySettings(Viewer& viewer, const ViewSettings& settings) {
  // dataType indexes "bwlfd" and byteOrder indexes "im", so they must stay within 0..4 and 0..1.
  // For example, dataType 3 presses 'f'.
  if (settings.dataType >= 0) pressKey(viewer, "bwlfd"[settings.dataType]);
  // 'u' flips the toggle, so it is pressed only when the toggle's state differs from the wanted
  // one.
  if (settings.unsignedInts >= 0 && (viewer.unsignedToggle->value != 0) != settings.unsignedInts)
    pressKey(viewer, 'u');
  if (settings.byteOrder >= 0) pressKey(viewer, "im"[settings.byteOrder]);
  if (settings.columns > 0 && viewer.columnsSlider->value != settings.columns) {
    sim::changeValue(*viewer.columnsSlider, settings.columns);
    forgetCalls();
  }
}

void jumpTo(Viewer& viewer, const std::string& number) {
  // '*', one of the jump-mode keys, is pressed before the number goes into the jump field.
  pressKey(viewer, '*');
  sim::changeText(*viewer.jumpField, number);
  forgetCalls();
}

// The offset of the first row as the offsets column shows it; -1 if blank.
int64_t shownOffset(Viewer& viewer) {
  // Reads ten cells of the first row. Leading blanks are skipped, and any other non-digit,
  // including a blank after a digit, gives -1. So "      1024" gives 1024 and ten blanks give -1.
  std::string text = sim::readCanvasCells(*viewer.panel, *viewer.dumpCanvas, 1, 1, 10);
  int64_t offset = -1;
  for (char cell : text) {
    if (cell == ' ' && offset < 0) continue;
    if (cell < '0' || cell > '9') return -1;
    offset = (offset < 0 ? 0 : offset * 10) + (cell - '0');
  }
  return offset;
}

void paintOnly(const sim::Area& area) {
  sim::currentHost().paintedArea = area;
  sim::currentHost().logDraws = false;
}

}  // namespace cli

namespace cli {

static bool startsWith(const std::string& text, const char* lead) {
  return text.compare(0, std::strlen(lead), lead) == 0;
}

static std::string withoutTrailingBlanks(std::string text) {
  // On an all-blank string npos + 1 wraps to zero, so the result is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

static std::string infoRowLine(Viewer& viewer, int row) {
  return sim::readCanvasCells(*viewer.panel, *viewer.infoRow, row, 1, kInfoRowCells);
}

// A chunk line never holds three blanks in a row (an ID's or a name's blank
// reads \x20), so its cells are read a part at a time, up to the first three.
static std::string chunkLinePart(Viewer& viewer, int row) {
  // kPart is 26, so the parts start at cells 1, 27 and 53 and together cover all 78.
  constexpr int kPart = kInfoRowCells / 3;
  std::string line;
  for (int first = 1; first <= kInfoRowCells; first += kPart) {
    line += sim::readCanvasCells(*viewer.panel, *viewer.infoRow, row, first, first + kPart - 1);
    if (line.size() >= 3 && line.compare(line.size() - 3, 3, "   ") == 0) break;
  }
  return line;
}

// The chunk line is cut at the last cell, whatever is there, even a blank,
// and goes on on the next line, up to the field line or the first line of values.
InfoRowShown readInfoRow(Viewer& viewer, bool withValues) {
  InfoRowShown shown;
  std::string first;
  int row = 1;
  for (; row <= kChunkLineRows; ++row) {
    std::string line = chunkLinePart(viewer, row);
    // A line from the second on that starts with an Intel or Field lead ends the chunk line; the
    // first line always holds the position.
    if (row > 1 && (startsWith(line, kIntelLead) || startsWith(line, kFieldLead))) {
      if (startsWith(line, kFieldLead))
        shown.fieldLine = withoutTrailingBlanks(infoRowLine(viewer, row).substr(9));
      break;
    }
    // Chunk lines are joined with nothing between them, because the cut falls at the last cell
    // rather than at a blank.
    first += line;
  }
  first = withoutTrailingBlanks(first);
  // The position runs up to the first blank: "1A0 FORM" gives position "1A0" and chunk line
  // "FORM".
  const size_t gap = first.find(' ');
  shown.position = first.substr(0, gap);
  // A gap always has a non-blank after it, because trailing blanks were just removed.
  if (gap != std::string::npos) shown.chunkLine = first.substr(first.find_first_not_of(' ', gap));
  if (!withValues) return shown;
  std::string* values = nullptr;
  // row continues where the chunk loop stopped, so the scan starts at the field or Intel line.
  for (; row <= kInfoRowLines; ++row) {
    const std::string line = infoRowLine(viewer, row);
    if (startsWith(line, kIntelLead)) values = &shown.intelValues;
    if (startsWith(line, kMotorolaLead)) values = &shown.motorolaValues;
    // A line beginning with a blank continues the previous values and is read from its first cell;
    // a led line skips its nine-cell lead.
    const size_t start = line.find_first_not_of(' ', startsWith(line, " ") ? 0 : 9);
    // Lines before the Intel lead, such as the field line, and blank lines add nothing.
    if (!values || start == std::string::npos) continue;
    // Continuation lines are joined to the values with a single space.
    if (!values->empty()) *values += ' ';
    *values += withoutTrailingBlanks(line.substr(start));
  }
  return shown;
}

std::vector<std::string> readValueLines(Viewer& viewer) {
  std::vector<std::string> lines;
  for (int row = 2; row <= kInfoRowLines; ++row) {
    std::string line = withoutTrailingBlanks(infoRowLine(viewer, row));
    // Lines before the first Intel lead, and empty lines, are dropped. After it every nonempty
    // line is kept, the Motorola line included.
    if ((lines.empty() && !startsWith(line, kIntelLead)) || line.empty()) continue;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace cli

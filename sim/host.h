// The stand-in host: loads a module file the way LightWave does and offers the
// host services in memory, with a pixel framebuffer per panel. It knows the
// module only through `_mod_descrip` and the callbacks the module installs.
//
// Usage (an acceptance test):
//
//   sim::Host host;                                   // becomes the current host
//   sim::Module module = sim::loadModule(HEXLUME_MODULE_PATH);  // a fresh private copy
//   sim::queueFileAnswer(host, 1, "/tmp/data.bin");   // what the requester will answer
//   sim::queueDriver(host, [&](sim::Panel& panel) {   // runs while the panel is open
//     sim::firePanelHook(panel);                      // the module asks for a file
//     sim::pressKey(panel, 0x1043);                   // page down
//     sim::CanvasPage page = sim::readCanvasPage(panel, *sim::findCanvas(panel, 474, 390));
//     EXPECT_EQ(page.offsets.text[0], "       512");
//     return 0;                                       // close the panel (cancel)
//   });
//   EXPECT_EQ(sim::activate(host, module, "LayoutGeneric", "Hexlume"), 0);
//   EXPECT_TRUE(host.faults.empty());                 // everything destroyed exactly once
//   sim::writePicture(host.panels[0]->framebuffer, "/tmp/panel.png");
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/files.h"
#include "host/messages.h"
#include "host/module.h"
#include "host/panel.h"
#include "host/raster.h"

namespace sim {

// ---- Module file -------------------------------------------------------------------------

struct Module {
  void* library = nullptr;
  std::string path;         // the file actually loaded
  std::string privateCopy;  // removed when the module is unloaded; empty if none
  ModuleDescriptor* descriptor = nullptr;
  void* startupResult = nullptr;
  std::string error;  // why loading failed, empty when it succeeded

  Module() = default;
  Module(Module&& other) noexcept;
  Module& operator=(Module&& other) noexcept;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  ~Module();
};

// Loads the module file (by default a private copy of it, so every field of the
// module starts at its value at load), checks the sync word and calls startup.
// On failure the returned Module has no library and says why in `error`.
Module loadModule(const std::string& path, bool privateCopy = true);
ActivateFunc* findServer(const Module& module, const char* className, const char* serverName);
void unloadModule(Module& module);

// ---- Pixels ------------------------------------------------------------------------------

using Rgb = uint32_t;  // 0xRRGGBB

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  std::vector<uint8_t> paintedByModule;  // framebuffers only: 1 where the module drew
};

// A part of a panel, in its framebuffer's pixels.
struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Whether a draw of that size at x, y lands wholly outside the area.
bool isOutside(const Area& area, int x, int y, int width, int height);

Image makeImage(int width, int height, Rgb fill);
Rgb pixelAt(const Image& image, int x, int y);
// The part of a box that lies on the image: every box is clipped by this one
// rule, whatever its start and size; none left gives a width and height of 0.
Area clipBox(const Image& image, int x, int y, int width, int height);
void fillBox(Image& image, int x, int y, int width, int height, Rgb colour);
Rgb paletteColour(int hostColourCode);

// ---- Host records ------------------------------------------------------------------------

struct Panel;
struct GlyphTable;

struct Raster {
  Image image;
  int index = 0;        // creation order over the host's life
  int activation = 0;   // the activation that created it
  int sizeAttempt = 0;  // creations of this size the activation asked for before this one
  int destroyCount = 0;
};

struct Control {
  LWControl entries;  // the handle the module holds points here
  Panel* panel = nullptr;
  int index = 0;  // creation order within the panel
  std::string kindName;
  int kindCode = 0;
  std::vector<int> descriptorWords;  // the words the kind uses, ints only
  std::vector<std::string> items;    // choice items or text lines, copied at addControl
  std::string label;
  int x = 0, y = 0, width = 0, height = 0, labelWidth = 0;
  int hotOffsetX = 0, hotOffsetY = 0;  // active area relative to x, y
  int value = 0;
  std::string text;
  // The buffer length of the module's last read of the text, 0 before any: as
  // an edit control limited to the module's buffer, the field then takes at
  // most one character less.
  int textCapacity = 0;
  ControlEventFunc* event = nullptr;
  ControlDrawFunc* draw = nullptr;
  void* userData = nullptr;
};

int hotX(const Control& control);
int hotY(const Control& control);

struct Panel {
  std::string title;
  int index = 0;
  int activation = 0;
  int destroyCount = 0;
  int openCount = 0;
  int openFlags = 0;
  bool isOpen = false;
  int controlRequests = 0;  // addControl calls, refused ones too
  int height = 0;           // panel attribute 3, 0 while unset
  PanelKeyFunc* keyHandler = nullptr;
  PanelHookFunc* hook = nullptr;
  std::vector<std::unique_ptr<Control>> controls;
  Image framebuffer;  // laid out and painted when the panel opens
};

// One call the module made to the host (or an action the host took on the
// module's behalf, named "host.*"), with its arguments.
struct HostCall {
  std::string function;            // e.g. "global", "panel.set", "control.get", "raster.blitPanel"
  std::string text;                // service name, title, kind name, message, text value
  std::string label;               // control label, second message line
  int panel = -1;                  // host index of the panel involved
  int control = -1;                // creation index of the control in its panel
  int raster = -1;                 // host index of the raster involved
  std::vector<long long> numbers;  // numeric arguments in call order
};

struct Message {
  bool error = false;
  std::string text;
  std::string secondLine;
};

struct FileAnswer {
  int result = 1;
  std::optional<std::string> fullPath;  // none: the buffers are left as they are
};

struct FileRequest {
  std::string title, name, path, fullName;  // as the module passed them
  int bufferLength = 0;
};

struct SizeRefusal {
  int width = -1;  // -1: any
  int height = -1;
  int count = 1;
};

// addControl gives null for the control at this place in the creation order
// of the next panel with this title.
struct ControlRefusal {
  std::string panelTitle;
  int index = 0;
};

using Driver = std::function<int(Panel&)>;

struct Host {
  // What the test sets up.
  std::set<std::string> withheldServices;
  std::optional<std::string> contentFolder;  // "Directory Info" for "Content"
  int refusePanelCreations = 0;              // the next N panel creations give null
  std::vector<SizeRefusal> rasterRefusals;   // the next matching raster creations give null
  std::deque<Driver> drivers;                // one per opened panel, in order
  std::deque<FileAnswer> fileAnswers;        // none queued: the requester is cancelled
  bool logPixels = true;                     // drawPixel / drawRGBPixel calls in `calls`
  bool logDraws = true;                      // blitPanel and drawBox calls in `calls`
  // Set by a command that makes no picture, to the part of the panel it reads
  // back: draws and control paints that fall wholly outside it are skipped,
  // handles unchecked, as a host skips what nobody sees. Unset (`shot`,
  // `view`, the tests), every pixel is painted.
  std::optional<Area> paintedArea;

  // A host that breaks its contract, on purpose.
  std::vector<ControlRefusal> controlRefusals;  // addControl gives null for these
  std::optional<int> reportedValue;             // every read of a control's value gives this
  bool valueReadsWriteNothing = false;          // reads of a control's value leave the record as is
  bool unterminatedTexts = false;  // "Directory Info" ends no text, the requester none that fills
  // The host runs this once, the next time the module calls that host function
  // (a name as in `calls`), as it logs the call: a way back into the module
  // from inside one of the module's own calls.
  std::map<std::string, std::function<void()>> whenCalled;

  // What the host saw.
  std::vector<HostCall> calls;
  std::vector<Message> messages;
  std::vector<FileRequest> fileRequests;
  std::vector<std::string> faults;  // ownership and contract misuse; none when all is well
  std::vector<std::unique_ptr<Panel>> panels;    // every panel ever created, in order
  std::vector<std::unique_ptr<Raster>> rasters;  // every raster ever created, in order
  int activation = 0;                            // number of the running or last activation
  std::map<std::pair<int, int>, int> rasterRequestsBySize;  // this activation's, refused ones too
  uint64_t rasterChanges = 0;  // rasters made or drawn into: what was read off them may be stale

  // The canvas reader's table of the glyph cells, made again after a raster changed.
  std::shared_ptr<const GlyphTable> glyphTable;
  uint64_t glyphTableAt = 0;  // rasterChanges when it was made
  int glyphTableActivation = 0;

  // Service tables handed to the module; `globalFun` is the module's to write.
  LWMessageFuncs messageFuncs{};
  LWRasterFuncs rasterFuncs{};
  LWPanelFuncs panelFuncs{};
  LWDrawFuncs drawFuncs{};

  // Handle lookups.
  std::unordered_map<const void*, Panel*> panelsByHandle;
  std::unordered_map<const void*, Control*> controlsByHandle;
  std::unordered_map<const void*, Raster*> rastersByHandle;

  Host();  // becomes the current host; only one exists at a time
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
};

// Inline: the host's services look it up on every call the module makes.
extern Host* theHost;
inline Host& currentHost() { return *theHost; }
GlobalFunc* hostGlobal();

// Calls the server's activation with the host's GlobalFunc (version 4, local
// and server data null), then records a fault for every panel or raster of
// this activation that was not destroyed. Returns the activation's result,
// or -1 when the server does not exist.
int activate(Host& host, const Module& module, const char* className, const char* serverName);

// ---- Call log ------------------------------------------------------------------------------

HostCall hostCall(std::string function, std::string text = {}, std::string label = {},
                  int panel = -1, int control = -1, int raster = -1,
                  std::vector<long long> numbers = {});
std::vector<const HostCall*> callsTo(const Host& host, const std::string& function);
std::vector<std::string> callTexts(const Host& host, const std::string& function);
void logCall(HostCall call);

// ---- Panels and controls -----------------------------------------------------------------

LWPanel* panelHandle(Panel& panel);
LWControl* controlHandle(Control& control);
LWRaster* rasterHandle(Raster& raster);

Control* findControl(Panel& panel, const std::string& kindName, int nth = 0);
Control* findControlByLabel(Panel& panel, const std::string& label);
Control* findCanvas(Panel& panel, int width, int height);  // a CanvasControl of that size

// Lays out the framebuffer from the controls and paints the host's own look of
// them; open does this before the driver runs.
void paintPanel(Panel& panel);

// ---- Drivers: what a user does while a panel is open -------------------------------------

void queueDriver(Host& host, Driver driver);
void queueFileAnswer(Host& host, int result, std::optional<std::string> fullPath);

void pressKey(Panel& panel, int key);
void setValue(Control& control, int value);  // as the user leaves it, no event
// As the user leaves it, no event; cut to the field's textCapacity.
void setText(Control& control, const std::string& text);
void fireEvent(Control& control);
void changeValue(Control& control, int value);  // set, then fire its event
void changeText(Control& control, const std::string& text);
void firePanelHook(Panel& panel);
void drawCanvas(Control& control);  // the host redraws: the draw callback runs

// ---- Reading the dump canvas back from its pixels ------------------------------------------

enum class CellState { NeverPainted, Cleared, Glyph, Unknown };

struct CanvasCell {
  CellState state = CellState::NeverPainted;
  char character = ' ';  // for Glyph cells
  int scheme = -1;       // which glyph raster matched: 0 offsets, 1 values, 2 printable
};

constexpr int kCanvasRows = 32;
constexpr int kCanvasCells = 78;

// cells[r][k] for row r 1..32 and cell k 1..78 (index 0 unused).
struct CanvasGrid {
  std::array<std::array<CanvasCell, kCanvasCells + 1>, kCanvasRows + 1> cells;
};

// A cell of plain 0x102A colour reads as cleared, also where the module copied
// the values raster's blank cell there: the two are the same pixels.
//
// One column of the dump, row by row (index 0 is row 1). `text` holds the
// characters, blank for cleared cells and '?' for never painted or unknown
// ones; `marks` holds per cell '0' '1' '2' (glyph of that scheme), 'c'
// (cleared), 'n' (never painted) or '?' (pixels that match nothing).
struct CanvasColumn {
  std::vector<std::string> text;
  std::vector<std::string> marks;
};

struct CanvasPage {
  CanvasColumn offsets;    // cells 1-10
  CanvasColumn values;     // cells 13-60
  CanvasColumn printable;  // cells 63-78
};

CanvasGrid readCanvas(const Panel& panel, const Control& canvas);
// The part of the panel that cells firstCell..lastCell of a row cover.
Area canvasCells(const Control& canvas, int row, int firstCell, int lastCell);
// The text of those cells alone, as a CanvasColumn's text reads them.
std::string readCanvasCells(const Panel& panel, const Control& canvas, int row, int firstCell,
                            int lastCell);
CanvasColumn canvasColumn(const CanvasGrid& grid, int firstCell, int lastCell);
CanvasPage readCanvasPage(const Panel& panel, const Control& canvas);

// ---- Pictures ------------------------------------------------------------------------------

bool writePicture(const Image& image, const std::string& path);
bool writePicture(const Image& image, FILE* file);  // from where the stream stands
std::optional<Image> readPicture(const std::string& path);

// ---- Files the module holds --------------------------------------------------------------

// Whether this process holds the file open (the module's viewed file, say).
bool isFileOpenInProcess(const std::string& path);

}  // namespace sim

// The host contract as LightWave defines it, written out number by number and
// checked against our declarations when this file compiles. The stand-in host
// is built from the same declarations as the module, so a wrong number there
// would pass every test that runs the two together; only this table is
// written independently of them. It holds on every word size: the build also
// compiles it for a 32-bit target.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "host/codes.h"
#include "host/files.h"
#include "host/messages.h"
#include "host/module.h"
#include "host/panel.h"
#include "host/raster.h"

namespace {

// The compile for another target names the pointer size it expects, so the
// check cannot quietly run on the native word size twice.
#ifdef HEXLUME_POINTER_BYTES
static_assert(sizeof(void*) == HEXLUME_POINTER_BYTES);
#endif
static_assert(sizeof(void*) == 8 || sizeof(void*) == 4);
static_assert(sizeof(int) == 4);

// A byte offset or size as the host has it on 64-bit and on 32-bit targets.
constexpr size_t bytes(size_t on64, size_t on32) { return sizeof(void*) == 8 ? on64 : on32; }

// The host numbers the entries of its function tables from 1, one pointer each.
constexpr size_t entry(size_t offset) {
  return offset % sizeof(void*) == 0 ? offset / sizeof(void*) + 1 : 0;
}

constexpr bool sameText(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// ---- Module descriptor ---------------------------------------------------------------------

static_assert(kModuleSyncWord == 0x04121994);
static_assert(kModuleVersion == 3);
static_assert(kModuleMachine == 0x300);
static_assert(kActivationDone == 0);
static_assert(kActivationMissingService == 2);

static_assert(offsetof(ModuleDescriptor, syncWord) == 0);
static_assert(offsetof(ModuleDescriptor, version) == 4);
static_assert(offsetof(ModuleDescriptor, machine) == 8);
static_assert(offsetof(ModuleDescriptor, startup) == bytes(16, 12));
static_assert(offsetof(ModuleDescriptor, shutdown) == bytes(24, 16));
static_assert(offsetof(ModuleDescriptor, servers) == bytes(32, 20));
static_assert(sizeof(ModuleDescriptor) == bytes(40, 24));
static_assert(std::is_same_v<decltype(ModuleDescriptor::syncWord), uint32_t>);
static_assert(std::is_same_v<decltype(ModuleDescriptor::version), uint32_t>);
static_assert(std::is_same_v<decltype(ModuleDescriptor::machine), uint32_t>);

// The server class and server names are the module's own texts; the module-file
// tests read them back from the built file.
static_assert(entry(offsetof(ServerRecord, className)) == 1);
static_assert(entry(offsetof(ServerRecord, serverName)) == 2);
static_assert(entry(offsetof(ServerRecord, activate)) == 3);
static_assert(entry(offsetof(ServerRecord, reserved)) == 4);
static_assert(sizeof(ServerRecord) == bytes(32, 16));

// The activation gets the host's GlobalFunc second and answers with an int.
template <typename Result, typename First, typename Second, typename... Rest>
constexpr bool takesGlobalSecond(Result (*)(First, Second, Rest...)) {
  return std::is_same_v<Result, int> && std::is_same_v<Second, GlobalFunc*>;
}
static_assert(takesGlobalSecond(static_cast<ActivateFunc*>(nullptr)));

// ---- Services ------------------------------------------------------------------------------

static_assert(sameText(kMessageService, "Info Messages 2"));
static_assert(sameText(kFileRequestService, "File Request"));
static_assert(sameText(kRasterService, "RasterServices"));
static_assert(sameText(kPanelService, "LWPanelServices"));
static_assert(sameText(kDirectoryInfoService, "Directory Info"));

static_assert(std::is_same_v<GlobalFunc, void*(const char*, int)>);
static_assert(std::is_same_v<LWFileReqFunc, int(const char*, char*, char*, char*, int)>);
static_assert(std::is_same_v<LWDirInfoFunc, const char*(const char*)>);

// ---- Panel functions -----------------------------------------------------------------------

static_assert(entry(offsetof(LWPanelFuncs, create)) == 1);
static_assert(entry(offsetof(LWPanelFuncs, destroy)) == 2);
static_assert(entry(offsetof(LWPanelFuncs, open)) == 3);
static_assert(entry(offsetof(LWPanelFuncs, set)) == 8);
static_assert(entry(offsetof(LWPanelFuncs, addControl)) == 9);
static_assert(entry(offsetof(LWPanelFuncs, drawFuncs)) == 11);
static_assert(entry(offsetof(LWPanelFuncs, globalFun)) == 13);
static_assert(std::is_same_v<decltype(LWPanelFuncs::create), LWPanel* (*)(const char*, void*)>);
static_assert(std::is_same_v<decltype(LWPanelFuncs::destroy), void (*)(LWPanel*)>);
static_assert(std::is_same_v<decltype(LWPanelFuncs::open), int (*)(LWPanel*, int)>);
static_assert(std::is_same_v<decltype(LWPanelFuncs::set), void (*)(LWPanel*, int, void*)>);
static_assert(
    std::is_same_v<decltype(LWPanelFuncs::addControl),
                   LWControl* (*)(LWPanel*, const char*, LWPanControlDesc*, const char*)>);
static_assert(std::is_same_v<decltype(LWPanelFuncs::drawFuncs), LWDrawFuncs*>);
static_assert(std::is_same_v<decltype(LWPanelFuncs::globalFun), GlobalFunc*>);

static_assert(entry(offsetof(LWDrawFuncs, drawBox)) == 4);
static_assert(
    std::is_same_v<decltype(LWDrawFuncs::drawBox), void (*)(LWPanel*, int, int, int, int, int)>);

static_assert(kPanelHeight == 3);
static_assert(kPanelHook == 9);
static_assert(kPanelKeyHandler == 13);

// The viewer opens with 1; the print dialog adds the flag of its own that makes 3.
static_assert(kOpenBlocking == 1);
static_assert((kOpenBlocking | kOpenWithCancel) == 3 && (kOpenBlocking & kOpenWithCancel) == 0);

// Event and draw callbacks get the control first, the key handler the key third.
static_assert(std::is_same_v<ControlEventFunc, void(LWControl*, void*)>);
static_assert(std::is_same_v<ControlDrawFunc, void(LWControl*, void*, int)>);
static_assert(std::is_same_v<PanelKeyFunc, void(LWPanel*, void*, int)>);

// ---- Controls ------------------------------------------------------------------------------

static_assert(entry(offsetof(LWControl, draw)) == 1);
static_assert(entry(offsetof(LWControl, get)) == 2);
static_assert(entry(offsetof(LWControl, set)) == 3);
static_assert(std::is_same_v<decltype(LWControl::draw), void (*)(LWControl*, int)>);
static_assert(std::is_same_v<decltype(LWControl::get), void (*)(LWControl*, int, LWValue*)>);
static_assert(std::is_same_v<decltype(LWControl::set), void (*)(LWControl*, int, LWValue*)>);
static_assert(kDrawModeFull == 3);

static_assert(kAttrX == 0);
static_assert(kAttrY == 1);
static_assert(kAttrWidth == 2);
static_assert(kAttrHeight == 3);
static_assert(kAttrValue == 4);
static_assert(kAttrHotX == 5);
static_assert(kAttrHotY == 6);
static_assert(kAttrLabelWidth == 9);
static_assert(kAttrDrawCallback == 13);
static_assert(kAttrEventCallback == 14);
static_assert(kAttrUserData == 16);

static_assert(kDescString == 1);
static_assert(kDescBool == 8);
static_assert(kDescChoice == 9);
static_assert(kDescText == 12);
static_assert(kDescRange == 15);
static_assert(kDescArea == 19);

// Each kind's words follow its kind code in the order listed, every one at
// the next offset its own size allows.
static_assert(offsetof(LWPanStringDesc, kind) == 0);
static_assert(offsetof(LWPanStringDesc, width) == 4);
static_assert(sizeof(LWPanStringDesc) == 8);
static_assert(offsetof(LWPanChoiceDesc, kind) == 0);
static_assert(offsetof(LWPanChoiceDesc, items) == bytes(8, 4));
static_assert(offsetof(LWPanChoiceDesc, width) == bytes(16, 8));
static_assert(sizeof(LWPanChoiceDesc) == bytes(24, 12));
static_assert(offsetof(LWPanTextDesc, kind) == 0);
static_assert(offsetof(LWPanTextDesc, lines) == bytes(8, 4));
static_assert(sizeof(LWPanTextDesc) == bytes(16, 8));
static_assert(offsetof(LWPanRangeDesc, kind) == 0);
static_assert(offsetof(LWPanRangeDesc, width) == 4);
static_assert(offsetof(LWPanRangeDesc, minimum) == 8);
static_assert(offsetof(LWPanRangeDesc, maximum) == 12);
static_assert(sizeof(LWPanRangeDesc) == 16);
static_assert(offsetof(LWPanAreaDesc, kind) == 0);
static_assert(offsetof(LWPanAreaDesc, width) == 4);
static_assert(offsetof(LWPanAreaDesc, height) == 8);
static_assert(sizeof(LWPanAreaDesc) == 12);
static_assert(offsetof(LWPanControlDesc, kind) == 0);
static_assert(offsetof(LWPanControlDesc, string) == 0);
static_assert(offsetof(LWPanControlDesc, choice) == 0);
static_assert(offsetof(LWPanControlDesc, text) == 0);
static_assert(offsetof(LWPanControlDesc, range) == 0);
static_assert(offsetof(LWPanControlDesc, area) == 0);
static_assert(std::is_same_v<decltype(LWPanChoiceDesc::items), const char* const*>);
static_assert(std::is_same_v<decltype(LWPanTextDesc::lines), const char* const*>);

// ---- Value records -------------------------------------------------------------------------

static_assert(kValueString == 1);
static_assert(kValueInt == 2);

static_assert(offsetof(LWValueInt, type) == 0);
static_assert(offsetof(LWValueInt, value) == 4);
static_assert(offsetof(LWValueInt, pointer) == 8);
static_assert(sizeof(LWValueInt) == bytes(16, 12));
static_assert(std::is_same_v<decltype(LWValueInt::value), int32_t>);
static_assert(std::is_same_v<decltype(LWValueInt::pointer), void*>);
static_assert(offsetof(LWValueString, type) == 0);
static_assert(offsetof(LWValueString, buffer) == bytes(8, 4));
static_assert(offsetof(LWValueString, bufferLength) == bytes(16, 8));
static_assert(sizeof(LWValueString) == bytes(24, 12));
static_assert(std::is_same_v<decltype(LWValueString::buffer), char*>);
static_assert(offsetof(LWValue, type) == 0);
static_assert(offsetof(LWValue, asInt) == 0);
static_assert(offsetof(LWValue, asString) == 0);

// ---- Rasters -------------------------------------------------------------------------------

static_assert(entry(offsetof(LWRasterFuncs, drawPixel)) == 1);
static_assert(entry(offsetof(LWRasterFuncs, drawRGBPixel)) == 2);
static_assert(entry(offsetof(LWRasterFuncs, drawBox)) == 4);
static_assert(entry(offsetof(LWRasterFuncs, create)) == 9);
static_assert(entry(offsetof(LWRasterFuncs, destroy)) == 10);
static_assert(entry(offsetof(LWRasterFuncs, blitPanel)) == 11);
static_assert(
    std::is_same_v<decltype(LWRasterFuncs::drawPixel), void (*)(LWRaster*, int, int, int)>);
static_assert(std::is_same_v<decltype(LWRasterFuncs::drawRGBPixel),
                             void (*)(LWRaster*, int, int, int, int, int)>);
static_assert(
    std::is_same_v<decltype(LWRasterFuncs::drawBox), void (*)(LWRaster*, int, int, int, int, int)>);
static_assert(std::is_same_v<decltype(LWRasterFuncs::create), LWRaster* (*)(int, int, int)>);
static_assert(std::is_same_v<decltype(LWRasterFuncs::destroy), void (*)(LWRaster*)>);
static_assert(std::is_same_v<decltype(LWRasterFuncs::blitPanel),
                             void (*)(LWRaster*, int, int, LWPanel*, int, int, int, int)>);

// ---- Messages ------------------------------------------------------------------------------

static_assert(entry(offsetof(LWMessageFuncs, info)) == 1);
static_assert(entry(offsetof(LWMessageFuncs, error)) == 2);
static_assert(std::is_same_v<decltype(LWMessageFuncs::info), void (*)(const char*, const char*)>);
static_assert(std::is_same_v<decltype(LWMessageFuncs::error), void (*)(const char*, const char*)>);

// ---- Colours and keys ----------------------------------------------------------------------

static_assert(kColourValuesBackground == 0x102A);
static_assert(kColourPrintableText == 0x102B);
static_assert(kColourOffsetsText == 0x102C);
static_assert(kColourValuesText == 0x102E);
static_assert(kColourOffsetsBackground == 0x1030);
static_assert(kColourPrintableBackground == 0x1038);

static_assert(kKeyLeft == 0x1010);
static_assert(kKeyRight == 0x1011);
static_assert(kKeyUp == 0x1012);
static_assert(kKeyDown == 0x1013);
static_assert(kKeyPageUp == 0x1049);
static_assert(kKeyPageUpAlt == 0x1091);
static_assert(kKeyPageDown == 0x1043);
static_assert(kKeyPageDownAlt == 0x1092);
static_assert(kKeyHome == 0x1047);
static_assert(kKeyHomeAlt == 0x108F);
static_assert(kKeyEnd == 0x1041);
static_assert(kKeyEndAlt == 0x1090);

}  // namespace

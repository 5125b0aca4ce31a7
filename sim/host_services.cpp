/*
 * Implements the host side of the module's calls. global hands out message, raster and panel
 * tables and the file requester and directory functions. Each call is appended to Host's log
 * through logCall, which may also run a one-shot hook queued for that name. Every service reaches
 * the state through theHost, which the Host constructor sets and the destructor clears, so a Host
 * must exist before the module is called. activate numbers each run, calls the server and then
 * records any of that run's panels or rasters left undestroyed.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "sim/host.h"
#include "sim/host_tables.h"
#include "sim/platform.h"

namespace sim {

// The module's callbacks receive no host pointer, so every service finds the state here.
Host* theHost = nullptr;

HostCall hostCall(std::string function, std::string text, std::string label, int panel, int control,
                  int raster, std::vector<long long> numbers) {
  return {std::move(function), std::move(text), std::move(label), panel, control, raster,
          std::move(numbers)};
}

void logCall(HostCall call) {
  // The hook is moved out and erased before it runs. It therefore runs once, after its own call is
  // already in the log, and may set new hooks or make the same call again without running twice.
  auto reentry = theHost->whenCalled.find(call.function);
  theHost->calls.push_back(std::move(call));
  if (reentry == theHost->whenCalled.end()) return;
  std::function<void()> run = std::move(reentry->second);
  theHost->whenCalled.erase(reentry);
  run();
}

static std::string textOrEmpty(const char* text) { return text ? text : ""; }

static void showInfo(const char* text, const char* secondLine) {
  logCall(hostCall("message.info", textOrEmpty(text), textOrEmpty(secondLine)));
  theHost->messages.push_back({false, textOrEmpty(text), textOrEmpty(secondLine)});
}

static void showError(const char* text, const char* secondLine) {
  logCall(hostCall("message.error", textOrEmpty(text), textOrEmpty(secondLine)));
  theHost->messages.push_back({true, textOrEmpty(text), textOrEmpty(secondLine)});
}

// Copies text into a module buffer without ever writing past its length. A
// careless host copies as strncpy does: a text that fills the buffer is not ended.
static void writeBounded(char* buffer, int bufferLength, const std::string& text) {
  if (!buffer || bufferLength <= 0) return;
  // Normally one byte is kept for the terminator. With length 8 and "abcdefgh", 7 characters plus
  // '\0' are written; when unterminatedTexts is set, all 8 go in with no '\0', since 8 is not
  // below 8. A shorter text is always ended.
  const size_t room = static_cast<size_t>(bufferLength - (theHost->unterminatedTexts ? 0 : 1));
  size_t length = std::min(text.size(), room);
  std::memcpy(buffer, text.data(), length);
  if (length < static_cast<size_t>(bufferLength)) buffer[length] = '\0';
}

static std::string readBounded(const char* buffer, int bufferLength) {
  if (!buffer || bufferLength <= 0) return std::string();
  // Stops at the first '\0' within the buffer; with none, the whole buffer counts as the text.
  const void* end = std::memchr(buffer, '\0', static_cast<size_t>(bufferLength));
  size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - buffer)
                      : static_cast<size_t>(bufferLength);
  return std::string(buffer, length);
}

// The requester is modal: the answer a test queued is the user's choice. Like a
// real requester it also keeps the name and folder parts in their buffers.
static int requestFile(const char* title, char* name, char* path, char* fullName,
                       int bufferLength) {
  // The buffers are read as the module passed them, before any answer overwrites them.
  FileRequest request{textOrEmpty(title), readBounded(name, bufferLength),
                      readBounded(path, bufferLength), readBounded(fullName, bufferLength),
                      bufferLength};
  theHost->fileRequests.push_back(request);
  // The path part goes in the label field of the log entry.
  logCall(hostCall("fileRequest", request.title, request.path, -1, -1, -1, {bufferLength}));
  // With nothing queued the answer is -1 and the buffers are left untouched.
  if (theHost->fileAnswers.empty()) return -1;
  FileAnswer answer = theHost->fileAnswers.front();
  theHost->fileAnswers.pop_front();
  if (answer.result >= 0 && answer.fullPath) {
    const std::string& chosen = *answer.fullPath;
    // Splits at the last slash or backslash: "/tmp/data.bin" gives folder "/tmp" and name
    // "data.bin", while "data.bin" gives an empty folder.
    size_t slash = chosen.find_last_of("/\\");
    std::string folder = slash == std::string::npos ? std::string() : chosen.substr(0, slash);
    std::string leaf = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    writeBounded(fullName, bufferLength, chosen);
    writeBounded(name, bufferLength, leaf);
    writeBounded(path, bufferLength, folder);
  }
  return answer.result;
}

// The last unterminated answer, kept until the next one or the host's end.
static std::string guardedAnswerText;
// Holds guarded bytes whose size is guardedAnswerText's length, so the text is kept next to it for
// freeing.
static char* guardedAnswer = nullptr;

static void freeGuardedAnswer() {
  if (guardedAnswer) freeGuardedBytes(guardedAnswer, guardedAnswerText.size());
  guardedAnswer = nullptr;
}

static const char* directoryInfo(const char* folderKind) {
  logCall(hostCall("directoryInfo", textOrEmpty(folderKind)));
  // Only "Content" with a configured folder is answered; anything else gives null.
  if (!theHost->contentFolder || textOrEmpty(folderKind) != "Content") return nullptr;
  // Points into the Host's own string, which stays valid while contentFolder is not changed.
  if (!theHost->unterminatedTexts) return theHost->contentFolder->c_str();
  // Nothing readable follows the folder's characters, not even a terminator.
  freeGuardedAnswer();
  // The old answer is freed first, since its size is read from the text about to be replaced.
  guardedAnswerText = *theHost->contentFolder;
  guardedAnswer = guardedBytes(guardedAnswerText);
  return guardedAnswer;
}

static void* global(const char* serviceName, int useFlags) {
  std::string name = textOrEmpty(serviceName);
  logCall(hostCall("global", name, "", -1, -1, -1, {useFlags}));
  // Withheld names are checked before any match, so any of the services can be denied.
  if (theHost->withheldServices.count(name)) return nullptr;
  if (name == kMessageService) return &theHost->messageFuncs;
  // The requester and directory services are plain functions, handed out as pointers cast to
  // void*.
  if (name == kFileRequestService) return reinterpret_cast<void*>(&requestFile);
  if (name == kRasterService) return &theHost->rasterFuncs;
  if (name == kPanelService) return &theHost->panelFuncs;
  if (name == kDirectoryInfoService) return reinterpret_cast<void*>(&directoryInfo);
  return nullptr;
}

GlobalFunc* hostGlobal() { return &global; }

Host::Host() {
  // Aborts rather than let a second Host take the pointer away from the first.
  if (theHost) std::abort();  // one host at a time: the callbacks reach it through theHost
  theHost = this;
  messageFuncs.info = showInfo;
  messageFuncs.error = showError;
  fillRasterFuncs(rasterFuncs);
  fillPanelFuncs(panelFuncs, drawFuncs);
}

Host::~Host() {
  // Freed before theHost is cleared; the guarded text is module-visible until then.
  freeGuardedAnswer();
  theHost = nullptr;
}

std::vector<const HostCall*> callsTo(const Host& host, const std::string& function) {
  std::vector<const HostCall*> found;
  for (const HostCall& call : host.calls)
    if (call.function == function) found.push_back(&call);
  return found;
}

std::vector<std::string> callTexts(const Host& host, const std::string& function) {
  std::vector<std::string> texts;
  for (const HostCall* call : callsTo(host, function)) texts.push_back(call->text);
  return texts;
}

void recordFault(const std::string& fault) { theHost->faults.push_back(fault); }

// The panel services reach the rest of the host only through the GlobalFunc
// the module writes into their table; LightWave would crash without it.
void requireGlobalFun(const char* function) {
  // Only this file's global counts: any other value in globalFun, null included, is recorded.
  if (theHost->panelFuncs.globalFun != &global)
    recordFault(std::string(function) + " before the module wrote the GlobalFunc into globalFun");
}

// Everything an activation created must be gone when it returns.
static void checkOwnership(Host& host) {
  // Only records of the run that just returned are checked, so leftovers from earlier runs are not
  // reported twice.
  for (const auto& panel : host.panels)
    if (panel->activation == host.activation && panel->destroyCount == 0)
      recordFault("panel \"" + panel->title + "\" never destroyed");
  for (const auto& raster : host.rasters)
    if (raster->activation == host.activation && raster->destroyCount == 0)
      recordFault("raster " + std::to_string(raster->index) + " (" +
                  std::to_string(raster->image.width) + "x" + std::to_string(raster->image.height) +
                  ") never destroyed");
}

int activate(Host& host, const Module& module, const char* className, const char* serverName) {
  ActivateFunc* activation = findServer(module, className, serverName);
  if (!activation) return -1;
  // The number is raised before the call so that everything created during it carries this run's
  // number; the per-size raster counts restart for each run.
  ++host.activation;
  host.rasterRequestsBySize.clear();
  logCall(hostCall("host.activate", textOrEmpty(className), textOrEmpty(serverName)));
  // Version 4, with local and server data both null.
  int result = activation(4, &global, nullptr, nullptr);
  checkOwnership(host);
  return result;
}

}  // namespace sim

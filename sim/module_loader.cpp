/*
 * Loads a module's shared library, checks the descriptor it exports and runs its startup, then
 * hands out server entry points by class and server name until unloadModule runs the module's
 * shutdown and closes the library. A Module owns its library handle, its startup result and any
 * private copy of the file. Moving transfers all three and resets the source's fields, so the
 * source's destructor finds nothing to unload.
 */
#include <atomic>
#include <cstring>
#include <filesystem>
#include <utility>

#include "sim/host.h"
#include "sim/platform.h"

namespace sim {

namespace fs = std::filesystem;

// Delegates to move assignment, which first unloads whatever this object holds in its initial
// state.
Module::Module(Module&& other) noexcept { *this = std::move(other); }

Module& Module::operator=(Module&& other) noexcept {
  if (this != &other) {
    // Releases this object's own load before taking the other's fields, which are reset so that
    // the other's destructor unloads nothing.
    unloadModule(*this);
    library = std::exchange(other.library, nullptr);
    path = std::move(other.path);
    privateCopy = std::exchange(other.privateCopy, std::string());
    descriptor = std::exchange(other.descriptor, nullptr);
    startupResult = std::exchange(other.startupResult, nullptr);
    error = std::move(other.error);
  }
  return *this;
}

Module::~Module() { unloadModule(*this); }

// The system loads one file only once per process, so a test that wants a
// module with every field at its value at load gets a file of its own.
static std::string copyToPrivateFile(const std::string& path, std::string& error) {
  // The process id and this counter give every copy a distinct name, and the name keeps the
  // source's extension. The counter is atomic, so concurrent loads in one process never share a
  // number.
  static std::atomic<int> copies{0};
  fs::path source(path);
  fs::path target =
      fs::temp_directory_path() / ("hexlume-sim-" + std::to_string(processId()) + "-" +
                                   std::to_string(copies++) + source.extension().string());
  std::error_code failure;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, failure);
  if (failure) {
    error = "cannot copy " + path + ": " + failure.message();
    return std::string();
  }
  return target.string();
}

Module loadModule(const std::string& path, bool privateCopy) {
  Module module;
  module.path = path;
  if (privateCopy) {
    module.privateCopy = copyToPrivateFile(path, module.error);
    // An empty name means the copy failed, and error already holds the reason.
    if (module.privateCopy.empty()) return module;
    module.path = module.privateCopy;
  }
  module.library = openLibrary(module.path, module.error);
  if (!module.library) return module;
  auto* descriptor =
      static_cast<ModuleDescriptor*>(findLibrarySymbol(module.library, "_mod_descrip"));
  if (!descriptor) {
    module.error = "no _mod_descrip in " + path;
  } else if (descriptor->syncWord != kModuleSyncWord) {
    module.error = "wrong sync word in " + path;
  } else if (!descriptor->startup || !(module.startupResult = descriptor->startup())) {
    module.error = "startup refused in " + path;
  } else {
    module.descriptor = descriptor;
    return module;
  }
  // descriptor is still null here, so unloading closes the library and deletes any private copy
  // without calling shutdown.
  unloadModule(module);
  return module;
}

ActivateFunc* findServer(const Module& module, const char* className, const char* serverName) {
  if (!module.descriptor) return nullptr;
  // The server table ends at the first record with a null className, and records without a
  // serverName never match.
  for (ServerRecord* server = module.descriptor->servers; server && server->className; ++server)
    if (std::strcmp(server->className, className) == 0 && server->serverName &&
        std::strcmp(server->serverName, serverName) == 0)
      return server->activate;
  return nullptr;
}

void unloadModule(Module& module) {
  // Shutdown must run before the library is closed, because its code lives in that library.
  if (module.descriptor && module.descriptor->shutdown)
    module.descriptor->shutdown(module.startupResult);
  module.descriptor = nullptr;
  module.startupResult = nullptr;
  if (module.library) closeLibrary(module.library);
  module.library = nullptr;
  // The private copy is deleted only after the library is closed and is then forgotten, so a
  // second unload does nothing.
  if (!module.privateCopy.empty()) {
    std::error_code ignored;
    fs::remove(module.privateCopy, ignored);
    module.privateCopy.clear();
  }
}

}  // namespace sim

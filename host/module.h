// How the host finds the plug-in: the module descriptor, its server records
// and the function through which the host hands out its services.
#pragma once

#include <cstdint>

using GlobalFunc = void*(const char* serviceName, int useFlags);

// The host passes its GlobalFunc second; the other arguments are the host's.
using ActivateFunc = int(int version, GlobalFunc* global, void* local, void* serverData);

struct ServerRecord {
  const char* className;
  const char* serverName;
  ActivateFunc* activate;
  void* reserved;
};

struct ModuleDescriptor {
  uint32_t syncWord;
  uint32_t version;
  uint32_t machine;
  void* (*startup)();
  void (*shutdown)(void* value);
  ServerRecord* servers;
};

constexpr uint32_t kModuleSyncWord = 0x04121994;
constexpr uint32_t kModuleVersion = 3;
constexpr uint32_t kModuleMachine = 0x300;

// Activation results as the host reads them.
constexpr int kActivationDone = 0;
constexpr int kActivationMissingService = 2;

constexpr const char* kMessageService = "Info Messages 2";
constexpr const char* kFileRequestService = "File Request";
constexpr const char* kRasterService = "RasterServices";
constexpr const char* kPanelService = "LWPanelServices";
constexpr const char* kDirectoryInfoService = "Directory Info";

// The module's only export: how the host finds the viewer.
#include "plugin/activation.h"

#if defined(_WIN32)
// Marks the descriptor exported from the DLL.
#define HEXLUME_EXPORT __declspec(dllexport)
#else
#define HEXLUME_EXPORT __attribute__((visibility("default")))
#endif

// Both classes run the same activation; the all-null record ends the list.
static ServerRecord serverRecords[] = {
    {"LayoutGeneric", "Hexlume", activateViewer, nullptr},
    {"CommandSequence", "Hexlume", activateViewer, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

extern "C" {
// C linkage keeps this name unmangled for the host's lookup.
HEXLUME_EXPORT ModuleDescriptor _mod_descrip = {
    kModuleSyncWord, kModuleVersion, kModuleMachine, moduleStartup, moduleShutdown, serverRecords,
};
}

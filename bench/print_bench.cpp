// Prints a whole file through the built module loaded by the stand-in host,
// as a user does it: choose the file, pick the type, press 'p', confirm
// Entire File into the output path. Registered as PrintGivenFile only when the
// environment names the module, the file, the output and the type (0 Byte ..
// 4 Double); bench/print_vs_peers times it against xxd and od.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "sim/host.h"

namespace {

struct PrintJob {
  std::string module, file, output;
  int type;
};

sim::Control* typePopup(sim::Panel& viewer) {
  for (auto& control : viewer.controls)
    if (control->kindName == "PopupControl" && !control->items.empty() &&
        control->items.front() == "Byte")
      return control.get();
  return nullptr;
}

void printGivenFile(benchmark::State& state, const PrintJob& job) {
  for (auto _ : state) {
    sim::Host host;
    host.logPixels = false;
    sim::Module module = sim::loadModule(job.module);
    sim::queueFileAnswer(host, 1, job.file);
    sim::queueDriver(host, [&](sim::Panel& viewer) {
      sim::firePanelHook(viewer);
      sim::changeValue(*typePopup(viewer), job.type);
      sim::queueDriver(host, [&](sim::Panel& dialog) {
        sim::setText(*sim::findControlByLabel(dialog, "File"), job.output);
        sim::setValue(*sim::findControlByLabel(dialog, "Range"), 1);
        return 1;
      });
      sim::pressKey(viewer, 'p');
      return 0;
    });
    sim::activate(host, module, "LayoutGeneric", "Hexlume");
    if (!host.messages.empty()) state.SkipWithError(host.messages.front().text.c_str());
  }
}

bool registerGivenFile() {
  const char* module = std::getenv("HEXLUME_MODULE");
  const char* file = std::getenv("HEXLUME_PRINT_FILE");
  const char* output = std::getenv("HEXLUME_PRINT_OUTPUT");
  const char* type = std::getenv("HEXLUME_PRINT_TYPE");
  if (!module || !file || !output || !type) return false;
  static PrintJob job{module, file, output, std::atoi(type)};
  benchmark::RegisterBenchmark("PrintGivenFile", printGivenFile, job)->Iterations(1);
  return true;
}

[[maybe_unused]] const bool givenFileRegistered = registerGivenFile();

}  // namespace

// Pages per second as a user sees them: the built module loaded by the
// stand-in host, a file open in the viewer, and the page-forward key held
// down. Each key draws one whole page, so this times redrawPage together with
// the host's work for every glyph the page blits, for each value type.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "host/codes.h"
#include "sim/host.h"

namespace {

constexpr int kPageBytes = 512;     // 32 rows of 16 bytes
constexpr int kPagesInFile = 4096;  // the last key of each round goes Home instead
const char* const kTypeKeys = "bwlfd";
const char* const kTypeNames[] = {"byte", "word", "long", "float", "double"};

// Random bytes, so every type shows all its digit counts, signs and
// exponents; written once for every run of the benchmark, removed at exit.
struct ViewedFile {
  std::string path;
  ViewedFile() {
    const char* folder = std::getenv("TMPDIR");
    path = std::string(folder ? folder : "/tmp") + "/hexlume-draw-page-bench." +
           std::to_string(getpid()) + ".bin";
    std::mt19937 random(512);
    std::string bytes(static_cast<size_t>(kPageBytes) * kPagesInFile, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) path.clear();
    if (file) std::fclose(file);
  }
  ~ViewedFile() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

void drawPages(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  state.SetLabel(kTypeNames[type]);
  static const ViewedFile viewed;
  const std::string& path = viewed.path;
  sim::Host host;
  host.logPixels = false;
  sim::Module module = sim::loadModule(HEXLUME_MODULE_PATH);
  if (!module.descriptor || path.empty()) {
    state.SkipWithError(path.empty() ? "cannot write the viewed file" : module.error.c_str());
    return;
  }
  sim::queueFileAnswer(host, 1, path);
  sim::queueDriver(host, [&](sim::Panel& viewer) {
    sim::firePanelHook(viewer);
    sim::pressKey(viewer, kTypeKeys[type]);
    if (!host.messages.empty()) {
      state.SkipWithError(host.messages.front().text.c_str());
      return 0;
    }
    int pressed = 0;
    for (auto _ : state) {
      sim::pressKey(viewer, ++pressed % kPagesInFile == 0 ? kKeyHome : kKeyPageDown);
      // The log is for tests; left to grow it would hold every glyph of every page.
      host.calls.clear();
    }
    return 0;
  });
  sim::activate(host, module, "LayoutGeneric", "Hexlume");
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(drawPages)->Name("DrawPage")->DenseRange(0, 4)->ArgName("type");

// The reading point's keys as a user presses them: the built module loaded by
// the stand-in host, a LightWave object open whose POLS chunk holds 1,000,000
// polygons of 1 to 7 vertices, and a key held down. Read against
// ReadingPoint/PageKey of the same run, the page-forward key through the same
// chunk, row and field line included: a record key must cost no more than
// it, and so must a key that moves the point by an element.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/codes.h"
#include "sim/host.h"

namespace {

constexpr int64_t kPolygons = 1000000;
// Presses before the point goes back to the chunk's start: far fewer than the
// polygons, so a record key always has one to go to.
constexpr int kPressesPerRound = 10000;

void putBigEndian(std::string* bytes, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) bytes->push_back(static_cast<char>(value >> (8 * i)));
}

// Written once for every run of the benchmark, removed at exit.
struct PolygonObject {
  std::string path;
  PolygonObject() {
    const char* folder = std::getenv("TMPDIR");
    path = std::string(folder ? folder : "/tmp") + "/hexlume-reading-point-bench." +
           std::to_string(getpid()) + ".lwo";
    std::string polygons = "FACE";
    for (int64_t polygon = 0; polygon < kPolygons; ++polygon) {
      const int vertices = 1 + static_cast<int>(polygon % 7);
      putBigEndian(&polygons, static_cast<uint32_t>(vertices), 2);
      for (int vertex = 0; vertex < vertices; ++vertex) {
        const auto point = static_cast<uint32_t>((polygon * 7 + vertex) % 100000);
        if (point < 0xFF00)
          putBigEndian(&polygons, point, 2);
        else
          putBigEndian(&polygons, 0xFF000000u | point, 4);
      }
    }
    if (polygons.size() % 2) polygons.push_back('\0');
    std::string form = "FORM";
    putBigEndian(&form, static_cast<uint32_t>(4 + 8 + polygons.size()), 4);
    form += "LWO2POLS";
    putBigEndian(&form, static_cast<uint32_t>(polygons.size()), 4);
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(form.data(), 1, form.size(), file) == form.size() &&
                   std::fwrite(polygons.data(), 1, polygons.size(), file) == polygons.size();
    if (file && std::fclose(file) != 0) written = false;
    if (!written) path.clear();
  }
  ~PolygonObject() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

// Holds `key` down in the object's POLS chunk, from its first polygon; the
// chunk keys bring the point back there every round, untimed.
void holdKey(benchmark::State& state, int key) {
  static const PolygonObject object;
  sim::Host host;
  host.logPixels = false;
  sim::Module module = sim::loadModule(HEXLUME_MODULE_PATH);
  if (!module.descriptor || object.path.empty()) {
    state.SkipWithError(object.path.empty() ? "cannot write the object" : module.error.c_str());
    return;
  }
  sim::queueFileAnswer(host, 1, object.path);
  sim::queueDriver(host, [&](sim::Panel& viewer) {
    sim::firePanelHook(viewer);
    auto toFirstPolygon = [&] {
      for (int chunkKey : {kKeyHome, int{'}'}, int{'>'}, int{'r'}}) sim::pressKey(viewer, chunkKey);
      host.calls.clear();
    };
    toFirstPolygon();
    if (!host.messages.empty()) {
      state.SkipWithError(host.messages.front().text.c_str());
      return 0;
    }
    int pressed = 0;
    for (auto _ : state) {
      sim::pressKey(viewer, key);
      // The log is for tests; left to grow it would hold every glyph drawn.
      host.calls.clear();
      if (++pressed % kPressesPerRound == 0) {
        state.PauseTiming();
        toFirstPolygon();
        state.ResumeTiming();
      }
    }
    return 0;
  });
  sim::activate(host, module, "LayoutGeneric", "Hexlume");
  state.SetItemsProcessed(state.iterations());
}

void pageKey(benchmark::State& state) { holdKey(state, kKeyPageDown); }
void recordKey(benchmark::State& state) { holdKey(state, 'r'); }
void elementKey(benchmark::State& state) { holdKey(state, 'x'); }

}  // namespace

BENCHMARK(pageKey)->Name("ReadingPoint/PageKey");
BENCHMARK(recordKey)->Name("ReadingPoint/RecordKey");
BENCHMARK(elementKey)->Name("ReadingPoint/ElementKey");

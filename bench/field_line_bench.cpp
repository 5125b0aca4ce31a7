// The field line and the record keys in a LightWave object whose POLS chunk
// holds 10,000,000 polygons of 3 and 4 vertices, with 2- and 4-byte indices.
// Read against DrawPage/type:0 of the same run: after a jump anywhere into
// the chunk the field line must cost no more than a page draw, and so must a
// record key with the line at its target. The field reader's memory, fixed
// whatever the chunk holds, is a counter.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "chunks/chunk_locate.h"
#include "chunks/chunk_reader.h"
#include "chunks/field_reader.h"
#include "state/viewed_file.h"
#include "state/viewer_state.h"

namespace {

constexpr int64_t kPolygons = 10000000;
constexpr int64_t kFirstPolygon = 12 + 8 + 4;  // after FORM LWO2, the POLS header and FACE

void putBigEndian(std::string* bytes, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) bytes->push_back(static_cast<char>(value >> (8 * i)));
}

// Written once for every run of the benchmark, removed at exit.
struct PolygonObject {
  std::string path;
  PolygonObject() {
    const char* folder = std::getenv("TMPDIR");
    path = std::string(folder ? folder : "/tmp") + "/hexlume-field-line-bench." +
           std::to_string(getpid()) + ".lwo";
    std::string polygons = "FACE";
    for (int64_t polygon = 0; polygon < kPolygons; ++polygon) {
      const int vertices = 3 + polygon % 2;
      putBigEndian(&polygons, static_cast<uint32_t>(vertices), 2);
      for (int vertex = 0; vertex < vertices; ++vertex) {
        const auto point = static_cast<uint32_t>((polygon + vertex) % 100000);
        if (point < 0xFF00) {
          putBigEndian(&polygons, point, 2);
        } else {
          putBigEndian(&polygons, 0xFF000000u | point, 4);
        }
      }
    }
    std::string form = "FORM";
    putBigEndian(&form, static_cast<uint32_t>(4 + 8 + polygons.size() + polygons.size() % 2), 4);
    form += "LWO2POLS";
    putBigEndian(&form, static_cast<uint32_t>(polygons.size()), 4);
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(form.data(), 1, form.size(), file) == form.size() &&
                   std::fwrite(polygons.data(), 1, polygons.size(), file) == polygons.size() &&
                   (polygons.size() % 2 == 0 || std::fputc(0, file) == 0);
    if (file && std::fclose(file) != 0) written = false;
    if (!written) path.clear();
  }
  ~PolygonObject() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

void closeViewedFile() {
  if (viewingFile()) closeCall()(viewer.fileDescriptor);
  viewer.fileDescriptor = -1;
}

// The viewer viewing the object, as after it was opened; false when it cannot be.
bool viewPolygonObject(benchmark::State& state) {
  static const PolygonObject object;
  closeViewedFile();
  FileFacts facts{};
  if (!object.path.empty()) viewer.fileDescriptor = openViewedFile(object.path.c_str(), &facts);
  if (!viewingFile()) {
    state.SkipWithError("cannot write the object");
    return false;
  }
  viewer.fileSize = facts.size;
  viewer.fileModified = facts.modified;
  viewer.fileIdentity = facts.identity;
  forgetChunks();
  state.counters["field_reader_bytes"] = sizeof viewer.fieldReader;
  return true;
}

void showFieldLine(int64_t position) {
  char line[256];
  formatFieldLine(position, line, sizeof line);
  benchmark::DoNotOptimize(line);
}

// The first jump to the end: the records are counted a budget a call, as
// many calls as that takes, and the checkpoints are made.
int countRecords() {
  char line[256];
  int calls = 0;
  do {
    formatFieldLine(viewer.fileSize - 2, line, sizeof line);
    ++calls;
  } while (std::string(line).find("counted so far") != std::string::npos);
  return calls;
}

std::vector<int64_t> randomPositions() {
  std::mt19937_64 random(17);
  std::vector<int64_t> positions(4096);
  for (int64_t& position : positions)
    position =
        kFirstPolygon +
        static_cast<int64_t>(random() % static_cast<uint64_t>(viewer.fileSize - kFirstPolygon - 1));
  return positions;
}

// A jump anywhere into the chunk, then the field line.
void fieldLineAfterJump(benchmark::State& state) {
  if (!viewPolygonObject(state)) return;
  countRecords();
  const std::vector<int64_t> positions = randomPositions();
  size_t next = 0;
  for (auto _ : state) showFieldLine(positions[next++ % positions.size()]);
  state.SetItemsProcessed(state.iterations());
  closeViewedFile();
}

// A record key from anywhere, then the field line at its target, as the
// key's move draws it: half the keys to the next record, half back.
void fieldLineRecordKey(benchmark::State& state) {
  if (!viewPolygonObject(state)) return;
  countRecords();
  const std::vector<int64_t> positions = randomPositions();
  size_t next = 0;
  for (auto _ : state) {
    const size_t at = next++ % positions.size();
    const int64_t target =
        at % 2 ? nextRecordTarget(positions[at]) : previousRecordTarget(positions[at]);
    showFieldLine(target);
  }
  state.SetItemsProcessed(state.iterations());
  closeViewedFile();
}

// One call of the first walk to the end: what each event costs while the
// records are being counted.
void fieldLineCountingCall(benchmark::State& state) {
  if (!viewPolygonObject(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    forgetChunks();
    state.ResumeTiming();
    showFieldLine(viewer.fileSize - 2);
  }
  state.counters["bytes_per_call"] = static_cast<double>(kFieldWalkBudget);
  state.SetBytesProcessed(state.iterations() * kFieldWalkBudget);
  closeViewedFile();
}

// The whole first walk to the end, as many calls as it takes.
void fieldLineFirstJumpToEnd(benchmark::State& state) {
  if (!viewPolygonObject(state)) return;
  int calls = 0;
  for (auto _ : state) {
    forgetChunks();
    calls = countRecords();
  }
  state.counters["calls"] = calls;
  state.SetItemsProcessed(state.iterations() * kPolygons);
  closeViewedFile();
}

}  // namespace

BENCHMARK(fieldLineAfterJump)->Name("FieldLine/AfterJump");
BENCHMARK(fieldLineRecordKey)->Name("FieldLine/RecordKey");
BENCHMARK(fieldLineCountingCall)->Name("FieldLine/CountingCall")->Unit(benchmark::kMicrosecond);
BENCHMARK(fieldLineFirstJumpToEnd)
    ->Name("FieldLine/FirstJumpToEnd")
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

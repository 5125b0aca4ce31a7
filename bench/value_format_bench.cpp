// Nanoseconds per 16-byte row of value text, for each display format, next to
// the same rows written with snprintf so the speed-up reads as a ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "render/value_format.h"
#include "state/viewer_state.h"
#include "tests/unit/value_format_reference.h"

namespace {

constexpr int kRows = 4096;
constexpr int kRowBytes = 16;

struct Rows {
  unsigned char bytes[kRows][kRowBytes];
};

// Integers take any bit pattern; floats and doubles take the values a scene
// file holds: coordinates, normals and colours, from about 1e-3 to 1e4 with
// either sign, plus some zeros.
template <typename Real>
Real realisticValue(std::mt19937_64& random) {
  std::uniform_real_distribution<double> decades(-3.0, 4.0);
  if (random() % 16 == 0) return 0;
  const double magnitude = std::pow(10.0, decades(random));
  return static_cast<Real>(random() % 2 ? magnitude : -magnitude);
}

template <typename Real>
void fillRealRow(unsigned char* row, std::mt19937_64& random) {
  for (int first = 0; first < kRowBytes; first += sizeof(Real)) {
    const Real value = realisticValue<Real>(random);
    std::memcpy(row + first, &value, sizeof(Real));
  }
}

const Rows& rowsFor(int format) {
  static Rows rows[7];
  static bool filled[7];
  if (!filled[format]) {
    std::mt19937_64 random(20240 + format);
    for (auto& row : rows[format].bytes) {
      if (format == kFormatFloat)
        fillRealRow<float>(row, random);
      else if (format == kFormatDouble)
        fillRealRow<double>(row, random);
      else
        for (auto& byte : row) byte = static_cast<unsigned char>(random());
    }
    filled[format] = true;
  }
  return rows[format];
}

template <int (*formatRow)(const unsigned char*, char*, int, int)>
void formatRows(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const Rows& rows = rowsFor(format);
  char line[64];
  int row = 0;
  for (auto _ : state) {
    formatRow(rows.bytes[row], line, kRowBytes, format);
    benchmark::DoNotOptimize(line);
    row = (row + 1) % kRows;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * kRowBytes);
}

void formatNames(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("format");
  for (int format = kFormatHex; format <= kFormatUnsignedLong; ++format) benchmark->Arg(format);
}

void FormatValuesRow(benchmark::State& state) { formatRows<formatValues>(state); }
void SnprintfRow(benchmark::State& state) { formatRows<formatValuesWithPrintf>(state); }

BENCHMARK(FormatValuesRow)->Apply(formatNames);
BENCHMARK(SnprintfRow)->Apply(formatNames);

}  // namespace

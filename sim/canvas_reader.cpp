// Reads the dump canvas the way a user sees it: each 6x12 character cell is
// matched against the cells of the glyph rasters the module built.
#include <algorithm>
#include <cstring>

#include "sim/host.h"

namespace sim {

constexpr int kCellWidth = 6;
constexpr int kCellHeight = 12;
constexpr int kCellPixels = kCellWidth * kCellHeight;
constexpr int kGlyphRasterWidth = 570;
constexpr int kGlyphCells = kGlyphRasterWidth / kCellWidth;
constexpr int kClearColourCode = 0x102A;

using CellPixels = std::array<Rgb, kCellPixels>;

// Two pixels a word, each word times a multiplier of its own: the products
// do not wait on each other, as one chain of multiplications would, and a
// command reads cells after every key.
constexpr int kCellWords = kCellPixels / 2;

constexpr std::array<uint64_t, kCellWords> cellMultipliers() {
  std::array<uint64_t, kCellWords> multipliers{};
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (uint64_t& multiplier : multipliers) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    multiplier = state | 1;
  }
  return multipliers;
}

static uint64_t hashCell(const CellPixels& pixels) {
  static constexpr std::array<uint64_t, kCellWords> kMultipliers = cellMultipliers();
  uint64_t hash = 0;
  for (int word = 0; word < kCellWords; ++word)
    hash += (uint64_t{pixels[2 * word]} << 32 | pixels[2 * word + 1]) * kMultipliers[word];
  return hash ^ (hash >> 31);
}

static CellPixels cellOf(const Image& image, int x, int y) {
  CellPixels pixels;
  for (int row = 0; row < kCellHeight; ++row)
    std::memcpy(&pixels[row * kCellWidth], &image.pixels[(y + row) * image.width + x],
                kCellWidth * sizeof(Rgb));
  return pixels;
}

struct GlyphCell {
  CellPixels pixels;
  char character;
  int scheme;
};

struct GlyphTable {
  std::unordered_multimap<uint64_t, GlyphCell> cells;
};

// The glyph rasters of the panel's activation; the scheme is the order in
// which the module asked for them, so a refused one leaves its number unused.
static GlyphTable makeGlyphTable(const Panel& panel) {
  GlyphTable table;
  for (const auto& raster : currentHost().rasters) {
    const Image& image = raster->image;
    if (raster->activation != panel.activation || image.width != kGlyphRasterWidth ||
        image.height != kCellHeight)
      continue;
    for (int cell = 0; cell < kGlyphCells; ++cell) {
      GlyphCell glyph{cellOf(image, cell * kCellWidth, 0),
                      static_cast<char>(cell == 0 ? ' ' : cell + 32), raster->sizeAttempt};
      table.cells.emplace(hashCell(glyph.pixels), glyph);
    }
  }
  return table;
}

// Made once and kept while no raster changes: a command that reads the canvas
// after every key would otherwise spend its time rebuilding it.
static const GlyphTable& glyphTable(const Panel& panel) {
  Host& host = currentHost();
  if (!host.glyphTable || host.glyphTableAt != host.rasterChanges ||
      host.glyphTableActivation != panel.activation) {
    host.glyphTable = std::make_shared<const GlyphTable>(makeGlyphTable(panel));
    host.glyphTableAt = host.rasterChanges;
    host.glyphTableActivation = panel.activation;
  }
  return *host.glyphTable;
}

static CanvasCell readCell(const Image& framebuffer, const GlyphTable& glyphs, int x, int y) {
  if (x < 0 || y < 0 || x + kCellWidth > framebuffer.width || y + kCellHeight > framebuffer.height)
    return {CellState::NeverPainted, ' ', -1};
  int painted = 0;
  for (int row = 0; row < kCellHeight; ++row) {
    const uint8_t* marks =
        framebuffer.paintedByModule.data() + static_cast<size_t>(y + row) * framebuffer.width + x;
    for (int column = 0; column < kCellWidth; ++column) painted += marks[column];
  }
  if (painted == 0) return {CellState::NeverPainted, ' ', -1};
  if (painted < kCellPixels) return {CellState::Unknown, ' ', -1};

  // Plain clear colour carries no character, so it reads as cleared even where
  // it was the values raster's blank cell that was copied: the pixels are the same.
  const CellPixels pixels = cellOf(framebuffer, x, y);
  const Rgb clearColour = paletteColour(kClearColourCode);
  Rgb unclear = 0;
  for (Rgb pixel : pixels) unclear |= pixel ^ clearColour;
  if (unclear == 0) return {CellState::Cleared, ' ', -1};
  const GlyphCell* best = nullptr;
  auto [first, last] = glyphs.cells.equal_range(hashCell(pixels));
  for (auto it = first; it != last; ++it) {
    const GlyphCell& glyph = it->second;
    bool better = !best || glyph.scheme < best->scheme ||
                  (glyph.scheme == best->scheme && glyph.character < best->character);
    if (glyph.pixels == pixels && better) best = &glyph;
  }
  if (best) return {CellState::Glyph, best->character, best->scheme};
  return {CellState::Unknown, ' ', -1};
}

static int cellX(const Control& canvas, int cell) { return hotX(canvas) + kCellWidth * cell - 3; }
static int rowY(const Control& canvas, int row) { return hotY(canvas) + kCellHeight * row - 9; }

CanvasGrid readCanvas(const Panel& panel, const Control& canvas) {
  const GlyphTable& glyphs = glyphTable(panel);
  CanvasGrid grid;
  for (int row = 1; row <= kCanvasRows; ++row)
    for (int cell = 1; cell <= kCanvasCells; ++cell)
      grid.cells[row][cell] =
          readCell(panel.framebuffer, glyphs, cellX(canvas, cell), rowY(canvas, row));
  return grid;
}

Area canvasCells(const Control& canvas, int row, int firstCell, int lastCell) {
  return {cellX(canvas, firstCell), rowY(canvas, row), kCellWidth * (lastCell - firstCell + 1),
          kCellHeight};
}

static char markOf(const CanvasCell& cell) {
  switch (cell.state) {
    case CellState::Glyph:
      return static_cast<char>('0' + cell.scheme);
    case CellState::Cleared:
      return 'c';
    case CellState::NeverPainted:
      return 'n';
    default:
      return '?';
  }
}

static char textOf(const CanvasCell& cell) {
  switch (cell.state) {
    case CellState::Glyph:
      return cell.character;
    case CellState::Cleared:
      return ' ';
    default:
      return '?';
  }
}

std::string readCanvasCells(const Panel& panel, const Control& canvas, int row, int firstCell,
                            int lastCell) {
  const GlyphTable& glyphs = glyphTable(panel);
  std::string text;
  for (int cell = firstCell; cell <= lastCell; ++cell)
    text += textOf(readCell(panel.framebuffer, glyphs, cellX(canvas, cell), rowY(canvas, row)));
  return text;
}

CanvasColumn canvasColumn(const CanvasGrid& grid, int firstCell, int lastCell) {
  CanvasColumn column;
  for (int row = 1; row <= kCanvasRows; ++row) {
    std::string text, marks;
    for (int cell = firstCell; cell <= lastCell; ++cell) {
      text += textOf(grid.cells[row][cell]);
      marks += markOf(grid.cells[row][cell]);
    }
    column.text.push_back(text);
    column.marks.push_back(marks);
  }
  return column;
}

CanvasPage readCanvasPage(const Panel& panel, const Control& canvas) {
  CanvasGrid grid = readCanvas(panel, canvas);
  return {canvasColumn(grid, 1, 10), canvasColumn(grid, 13, 60), canvasColumn(grid, 63, 78)};
}

}  // namespace sim

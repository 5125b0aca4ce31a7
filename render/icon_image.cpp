// The picture in the panel's icon canvas: a dump page under a magnifier,
// drawn in the source top row first and stored for the host bottom row first.
#include <cstddef>

#include "render/glyphs.h"

namespace {

struct PaletteColour {
  char key;  // the character that paints this colour in the picture
  unsigned char red, green, blue;
};

// A colour's palette index is its place in this legend; the palette entries
// after the legend are black and unused.
constexpr PaletteColour kLegend[] = {
    {'.', 112, 112, 120},  // panel behind the page
    {'k', 40, 40, 48},     // page outline
    {'w', 240, 240, 232},  // paper
    {'s', 196, 196, 188},  // folded corner
    {'g', 40, 140, 60},    // offsets
    {'b', 40, 80, 200},    // values
    {'B', 20, 50, 170},    // values under the lens
    {'m', 64, 60, 56},     // lens rim
    {'c', 200, 232, 248},  // lens glass
    {'h', 255, 255, 255},  // glint on the glass
    {'r', 140, 80, 30},    // handle
};
constexpr int kLegendSize = static_cast<int>(sizeof kLegend / sizeof kLegend[0]);
static_assert(kLegendSize <= kIconPaletteSize, "the legend fits the palette");

// clang-format off
constexpr const char* kPicture[kIconSize] = {
    "................................",
    "..kkkkkkkkkkkkkkk...............",
    "..kwwwwwwwwwwwwwkk..............",
    "..kwwwwwwwwwwwwwksk.............",
    "..kwgggwbbwbbwwwkssk............",
    "..kwwwwwwwwwwwwwksssk...........",
    "..kwwwwwwwwwwwwwkssssk..........",
    "..kwgggwbbwbbwwwkkkkkkk.........",
    "..kwwwwwwwwwwwwwwwwwwwk.........",
    "..kwwwwwwwwwwwwwwwwwwwk.........",
    "..kwgggwbbwbbwbbwwwwwwk.........",
    "..kwwwwwwwwwwwwwwwwwmmk.........",
    "..kwwwwwwwwwwwwwwmmmmmmmm.......",
    "..kwgggwbbwbbwbbmmmccccmmm......",
    "..kwwwwwwwwwwwwmmchhcccccmm.....",
    "..kwwwwwwwwwwwwmmhcccccccmm.....",
    "..kwgggwbbwbbwbmcBBBcBBBccm.....",
    "..kwwwwwwwwwwwmmcBBBcBBBccmm....",
    "..kwwwwwwwwwwwmmccccccccccmm....",
    "..kwgggwbbwbbwbmccccccccccm.....",
    "..kwwwwwwwwwwwwmmcBBcBBBcmm.....",
    "..kwwwwwwwwwwwwmmcBBcBBBcmm.....",
    "..kwgggwbbwbbwbbmmmccccmmm......",
    "..kwwwwwwwwwwwwwwmmmmmmmmrr.....",
    "..kwwwwwwwwwwwwwwwwwmmk..rrr....",
    "..kwgggwbbwbbwbbwbbwwwk...rrr...",
    "..kwwwwwwwwwwwwwwwwwwwk....rrr..",
    "..kwwwwwwwwwwwwwwwwwwwk.....rrr.",
    "..kwwwwwwwwwwwwwwwwwwwk......rrr",
    "..kkkkkkkkkkkkkkkkkkkkk.......r.",
    "................................",
    "................................",
};
// clang-format on

constexpr int paletteIndex(char key) {
  for (int i = 0; i < kLegendSize; ++i)
    if (kLegend[i].key == key) return i;
  return -1;
}

// Each picture row must be exactly as wide as the icon and use only the
// legend's characters, so a slip in drawing cannot pass unnoticed.
constexpr bool pictureIsWellFormed() {
  for (const char* row : kPicture) {
    int x = 0;
    for (; row[x] != '\0'; ++x)
      if (paletteIndex(row[x]) < 0) return false;
    if (x != kIconSize) return false;
  }
  return true;
}
static_assert(pictureIsWellFormed(), "every icon row is 32 legend characters");

constexpr IconImage packIcon() {
  IconImage image{};
  for (int stored = 0; stored < kIconSize; ++stored)
    for (int x = 0; x < kIconSize; ++x)
      image[static_cast<std::size_t>(kIconSize * stored + x)] =
          static_cast<unsigned char>(paletteIndex(kPicture[kIconSize - 1 - stored][x]));
  for (int i = 0; i < kLegendSize; ++i) {
    std::size_t entry = static_cast<std::size_t>(kIconPixelCount + 3 * i);
    image[entry] = kLegend[i].red;
    image[entry + 1] = kLegend[i].green;
    image[entry + 2] = kLegend[i].blue;
  }
  return image;
}

}  // namespace

constexpr IconImage iconImage = packIcon();

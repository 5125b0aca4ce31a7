/*
 * Stands in for the host's raster functions: palette lookup, image helpers, and the callbacks that
 * fillRasterFuncs puts into the host's table. Each callback maps its handle back to a Raster
 * through liveRaster, which records a fault for an unknown or destroyed handle, then logs the call
 * in currentHost() and paints into the raster's image through clipBox and fillBox. createRaster
 * may refuse a size by the host's configured refusals. blitPanel first tests the painted area,
 * then clips against the source and hands the rows to copyByModule.
 */
#include <algorithm>
#include <cstdint>

#include "sim/host_tables.h"

namespace sim {

// The host's palette, by colour code. Unknown codes show a fixed grey.
static const struct {
  int code;
  Rgb colour;
} kPalette[] = {
    {0x1000, 0x000000},  // black
    {0x1001, 0xFFFFFF},  // white
    {0x102A, 0x1D2330},  // deep slate: the dump's values background
    {0x102B, 0xF0C674},  // warm amber
    {0x102C, 0x81A2BE},  // steel blue
    {0x102E, 0xE0E4EA},  // paper white
    {0x1030, 0x282E3C},  // slate
    {0x1038, 0x2B2A22},  // dark olive
};
constexpr Rgb kUnknownColour = 0x808080;

// A linear scan where the first matching code wins; any code not in the table gives
// kUnknownColour.
Rgb paletteColour(int hostColourCode) {
  for (const auto& entry : kPalette)
    if (entry.code == hostColourCode) return entry.colour;
  return kUnknownColour;
}

// A negative size becomes 0, giving an empty image; the pixel count is a size_t product, so two
// large ints cannot overflow it.
Image makeImage(int width, int height, Rgb fill) {
  Image image;
  image.width = std::max(width, 0);
  image.height = std::max(height, 0);
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, fill);
  return image;
}

// Row-major and unchecked, so x and y must lie inside the image: width 10 and (3, 2) read element
// 23.
Rgb pixelAt(const Image& image, int x, int y) {
  return image.pixels[static_cast<size_t>(y) * image.width + x];
}

// In 64 bits, so that no start or size the module passes can overflow.
Area clipBox(const Image& image, int x, int y, int width, int height) {
  // Image 100 wide, x -5 and width 20 give left 0 and right 15, so width 15; a zero or negative
  // width makes right no greater than left and takes the early return.
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + width, image.width);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + height, image.height);
  if (left >= right || top >= bottom) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

void fillBox(Image& image, int x, int y, int width, int height, Rgb colour) {
  const Area box = clipBox(image, x, y, width, height);
  // Each row starts at row * width + box.x, computed as long so a large image cannot overflow int.
  for (int row = box.y; row < box.y + box.height; ++row)
    std::fill_n(image.pixels.begin() + static_cast<long>(row) * image.width + box.x, box.width,
                colour);
}

// Rows first: most skipped draws lie below or above the area.
bool isOutside(const Area& area, int x, int y, int width, int height) {
  // Ranges are half-open: a draw whose y + height equals area.y ends where the area begins and
  // counts as outside.
  return y >= area.y + area.height || y + height <= area.y || x >= area.x + area.width ||
         x + width <= area.x;
}

// Whether the host skips a draw onto a panel: it falls where nobody looks.
bool skipsDraw(int x, int y, int width, int height) {
  // With no painted area set, no draw is skipped.
  const std::optional<Area>& area = currentHost().paintedArea;
  return area && isOutside(*area, x, y, width, height);
}

static void drawPixel(LWRaster* handle, int colour, int x, int y) {
  // The change is counted even when the handle turns out invalid; fillBox clips the 1 by 1 box, so
  // a pixel off the image is dropped.
  ++currentHost().rasterChanges;
  Raster* raster = liveRaster(handle, "raster.drawPixel");
  if (currentHost().logPixels)
    logCall(
        hostCall("raster.drawPixel", "", "", -1, -1, raster ? raster->index : -1, {colour, x, y}));
  if (raster) fillBox(raster->image, x, y, 1, 1, paletteColour(colour));
}

static void drawRGBPixel(LWRaster* handle, int red, int green, int blue, int x, int y) {
  ++currentHost().rasterChanges;
  Raster* raster = liveRaster(handle, "raster.drawRGBPixel");
  if (currentHost().logPixels)
    logCall(hostCall("raster.drawRGBPixel", "", "", -1, -1, raster ? raster->index : -1,
                     {red, green, blue, x, y}));
  // Each channel is clamped to 0..255 and packed red, green, blue from high to low: 300, 128, -4
  // give 0xFF8000.
  auto channel = [](int value) { return static_cast<Rgb>(std::clamp(value, 0, 255)); };
  if (raster)
    fillBox(raster->image, x, y, 1, 1, channel(red) << 16 | channel(green) << 8 | channel(blue));
}

static void drawBox(LWRaster* handle, int colour, int x, int y, int width, int height) {
  ++currentHost().rasterChanges;
  Raster* raster = liveRaster(handle, "raster.drawBox");
  // Unlike the pixel draws, a box is logged whatever logPixels says.
  logCall(hostCall("raster.drawBox", "", "", -1, -1, raster ? raster->index : -1,
                   {colour, x, y, width, height}));
  if (raster) fillBox(raster->image, x, y, width, height, paletteColour(colour));
}

// The first refusal that matches and still has a count is used up by one; a negative width or
// height matches any, and a spent refusal lets a later one match.
static bool refuseRaster(Host& host, int width, int height) {
  for (SizeRefusal& refusal : host.rasterRefusals) {
    bool matches = (refusal.width < 0 || refusal.width == width) &&
                   (refusal.height < 0 || refusal.height == height);
    if (matches && refusal.count > 0) {
      --refusal.count;
      return true;
    }
  }
  return false;
}

static LWRaster* createRaster(int width, int height, int flags) {
  Host& host = currentHost();
  ++host.rasterChanges;
  // Counted before any check, so refused and invalid requests also advance the attempt number of
  // their size; the first request of a size gets 0.
  int attempt = host.rasterRequestsBySize[{width, height}]++;
  logCall(hostCall("raster.create", "", "", -1, -1, -1, {width, height, flags}));
  // The call is logged before the checks, so refused and invalid creations appear in the log too.
  if (width <= 0 || height <= 0 || refuseRaster(host, width, height)) return nullptr;
  auto raster = std::make_unique<Raster>();
  raster->image = makeImage(width, height, kUnknownColour);
  // The index is the raster's place in host.rasters.
  raster->index = static_cast<int>(host.rasters.size());
  raster->activation = host.activation;
  raster->sizeAttempt = attempt;
  // Must follow the logCall above: the index is attached to the last recorded call.
  host.calls.back().raster = raster->index;
  Raster* created = raster.get();
  // host.rasters owns the raster; the heap object does not move as the vector grows, so the
  // pointer kept in the map stays valid.
  host.rasters.push_back(std::move(raster));
  host.rastersByHandle[created] = created;
  return rasterHandle(*created);
}

static void destroyRaster(LWRaster* handle) {
  Raster* raster = liveRaster(handle, "raster.destroy");
  logCall(hostCall("raster.destroy", "", "", -1, -1, raster ? raster->index : -1, {}));
  // Nothing is freed: the raster stays in host.rasters, and any later call with its handle, a
  // second destroy included, is refused by liveRaster as after it was destroyed.
  if (raster) ++raster->destroyCount;
}

[[gnu::noinline]] static void copyToPanel(LWRaster* handle, int sourceX, int sourceY,
                                          LWPanel* panelHandle, int x, int y, int width,
                                          int height) {
  Raster* raster = liveRaster(handle, "raster.blitPanel");
  Panel* panel = livePanel(panelHandle, "raster.blitPanel");
  if (currentHost().logDraws)
    logCall(hostCall("raster.blitPanel", "", "", panel ? panel->index : -1, -1,
                     raster ? raster->index : -1, {sourceX, sourceY, x, y, width, height}));
  if (!raster || !panel) return;
  // Clip against the source first; what remains is clipped against the panel.
  const Image& source = raster->image;
  // sourceX -3, width 10, x 20 become sourceX 0, width 7, x 23.
  if (sourceX < 0) width += sourceX, x -= sourceX, sourceX = 0;
  if (sourceY < 0) height += sourceY, y -= sourceY, sourceY = 0;
  // Source 100 wide, sourceX 95 and width 10 leave width 5.
  width = std::min(width, source.width - sourceX);
  height = std::min(height, source.height - sourceY);
  if (width <= 0 || height <= 0) return;
  // Rows are handed over with the source's width as their stride.
  copyByModule(*panel, x, y, width, height,
               &source.pixels[static_cast<size_t>(sourceY) * source.width + sourceX], source.width);
}

// Apart from the copy, so that a skipped draw costs a test and nothing more:
// a page is a few thousand of them.
static void blitPanel(LWRaster* handle, int sourceX, int sourceY, LWPanel* panelHandle, int x,
                      int y, int width, int height) {
  // The test comes before the handles are looked up, so a skipped draw with a bad handle records
  // neither a fault nor a log entry.
  if (!skipsDraw(x, y, width, height))
    copyToPanel(handle, sourceX, sourceY, panelHandle, x, y, width, height);
}

// Only these six members are set; the rest of the table keeps what it held.
void fillRasterFuncs(LWRasterFuncs& rasterFuncs) {
  rasterFuncs.drawPixel = drawPixel;
  rasterFuncs.drawRGBPixel = drawRGBPixel;
  rasterFuncs.drawBox = drawBox;
  rasterFuncs.create = createRaster;
  rasterFuncs.destroy = destroyRaster;
  rasterFuncs.blitPanel = blitPanel;
}

// The handle is the Raster's own address; liveRaster looks it up in the map rather than casting it
// back, so an unknown pointer is caught.
LWRaster* rasterHandle(Raster& raster) { return reinterpret_cast<LWRaster*>(&raster); }

Raster* liveRaster(LWRaster* handle, const char* function) {
  Host& host = currentHost();
  auto found = host.rastersByHandle.find(handle);
  if (found == host.rastersByHandle.end()) {
    recordFault(std::string(function) + " with an unknown raster");
    return nullptr;
  }
  // A destroyed raster stays in the map, so its handle reports this fault instead of the unknown
  // one.
  if (found->second->destroyCount > 0) {
    recordFault(std::string(function) + " with raster " + std::to_string(found->second->index) +
                " after it was destroyed");
    return nullptr;
  }
  return found->second;
}

}  // namespace sim

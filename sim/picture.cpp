// Pictures of a panel as PNG files, through libpng's simplified interface.
#include <png.h>

#include "sim/host.h"

namespace sim {

// Both writers take the pixels as libpng's simplified interface wants them.
static std::vector<png_byte> rgbBytes(const Image& image) {
  // Each 0xRRGGBB pixel becomes three bytes, red first; any bits above the low 24 are dropped.
  std::vector<png_byte> bytes;
  bytes.reserve(image.pixels.size() * 3);
  for (Rgb pixel : image.pixels) {
    bytes.push_back(static_cast<png_byte>(pixel >> 16));
    bytes.push_back(static_cast<png_byte>(pixel >> 8));
    bytes.push_back(static_cast<png_byte>(pixel));
  }
  return bytes;
}

static png_image pngFor(const Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  return png;
}

bool writePicture(const Image& image, const std::string& path) {
  png_image png = pngFor(image);
  // The byte vector lives until the end of the full expression, so its data stays valid while
  // libpng writes. A stride of 0 means rows are packed at 3 bytes a pixel.
  return png_image_write_to_file(&png, path.c_str(), 0, rgbBytes(image).data(), 0, nullptr) != 0;
}

bool writePicture(const Image& image, FILE* file) {
  png_image png = pngFor(image);
  return png_image_write_to_stdio(&png, file, 0, rgbBytes(image).data(), 0, nullptr) != 0;
}

std::optional<Image> readPicture(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
  // Setting the format after the header is read asks libpng to convert whatever the file stores
  // into 8-bit RGB, and PNG_IMAGE_SIZE then sizes the buffer for that format.
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
    // A failed finish leaves the image's state to be freed here.
    png_image_free(&png);
    return std::nullopt;
  }
  Image image = makeImage(static_cast<int>(png.width), static_cast<int>(png.height), 0);
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = static_cast<Rgb>(bytes[3 * i]) << 16 |
                      static_cast<Rgb>(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
  return image;
}

}  // namespace sim

/*
 * Reads the back buffer into memory and writes it out as a PNG, flipping the rows on the way.
 * Capture before the buffer swap, as the back buffer's contents are undefined afterwards.
 */
#include "engine/render/gl/screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/render/gl/gl_api.h"

namespace bl::gl {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error) {
  size_t row = static_cast<size_t>(width) * 3;
  if (width <= 0 || height <= 0 || rgb.size() < row * static_cast<size_t>(height)) {
    error = "no pixels to write to " + path;
    return false;
  }
  std::vector<uint8_t> flipped(rgb.size());
  // For 4 x 2 pixels a row is 12 bytes, so output row 0 comes from offset 12.
  for (int y = 0; y < height; ++y)
    std::memcpy(flipped.data() + row * static_cast<size_t>(y), rgb.data() + row * static_cast<size_t>(height - 1 - y),
                row);
  if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(row))) {
    error = "cannot write screenshot " + path;
    return false;
  }
  return true;
}

void ReadPixels(int width, int height, std::vector<uint8_t>& rgb) {
  rgb.resize(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 3);
  if (rgb.empty()) return;
  // The default alignment of 4 would pad rows, for example 15 bytes to 16 at width 5, and write
  // past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

bool SaveScreenshot(const std::string& path, int width, int height, std::string& error) {
  std::vector<uint8_t> rgb;
  ReadPixels(width, height, rgb);
  return WritePng(path, width, height, rgb, error);
}

}  // namespace bl::gl

// Screenshots: the frame in the back buffer to a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bl::gl {

// Writes `rgb` (width x height, 3 bytes a pixel, bottom row first as GL reads
// it) as a PNG with the top row first. False with `error` on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbBottomUp,
              std::string& error);

// Reads the back buffer: 3 bytes a pixel, bottom row first.
void ReadPixels(int width, int height, std::vector<uint8_t>& rgbBottomUp);

// Reads the back buffer and writes it with WritePng.
bool SaveScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace bl::gl

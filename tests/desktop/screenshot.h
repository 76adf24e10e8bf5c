// A screenshot the windowed scenarios saved, loaded as tightly packed RGB rows from the
// top of the picture down. Each shot check adds its own pixel measures on top.
#pragma once

#include <stb_image.h>

#include <cstddef>
#include <filesystem>
#include <vector>

namespace gravelon::testing {

struct Screenshot {
  int width = 0, height = 0;  // pixels; both 0 when the file could not be read
  std::vector<unsigned char> rgb;
  // The pixel at column x and row `yUp` counted from the bottom, as the UI's rectangles are.
  const unsigned char* At(int x, int yUp) const {
    return &rgb[(static_cast<std::size_t>(height - 1 - yUp) * width + x) * 3];
  }
};

inline Screenshot LoadScreenshot(const std::filesystem::path& file) {
  Screenshot s;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &s.width, &s.height, &channels, 3);
  if (data) {
    s.rgb.assign(data, data + static_cast<std::size_t>(s.width) * s.height * 3);
    stbi_image_free(data);
  }
  return s;
}

}  // namespace gravelon::testing

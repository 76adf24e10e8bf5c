// A screenshot the windowed scenarios saved, loaded as tightly packed RGB rows from the
// top of the picture down. Each shot check adds its own pixel measures on top.
#pragma once

#include <stb_image.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

namespace gravelon::testing {

struct Screenshot {
  int width = 0, height = 0;  // pixels; both 0 when the file could not be read
  std::vector<unsigned char> rgb;
  // The pixel at column x and row `yUp` counted from the bottom, as the UI's rectangles are.
  const unsigned char* At(int x, int yUp) const {
    return &rgb[(static_cast<std::size_t>(height - 1 - yUp) * width + x) * 3];
  }
  // How many pixels in columns x0..x1, rows y0..y1 counted from the top, pass `test`.
  int Count(int x0, int y0, int x1, int y1,
            const std::function<bool(int r, int g, int b)>& test) const {
    int hits = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        hits += test(p[0], p[1], p[2]);
      }
    return hits;
  }
  // The share of that rectangle's pixels that pass `test`.
  float Share(int x0, int y0, int x1, int y1,
              const std::function<bool(int r, int g, int b)>& test) const {
    const int n = (x1 - x0) * (y1 - y0);
    return n > 0 ? static_cast<float>(Count(x0, y0, x1, y1, test)) / n : 0;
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

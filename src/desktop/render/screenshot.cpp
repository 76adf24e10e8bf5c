#include "desktop/render/screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "desktop/render/gl.h"

namespace desktop {

bool SaveBackBuffer(const std::filesystem::path& file, int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "the window has no size";
    return false;
  }
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's rows run bottom-up, a PNG's top-down.
  std::vector<unsigned char> flipped(pixels.size());
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.c_str(), width, height, 3, flipped.data(), static_cast<int>(row))) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

std::filesystem::path NextScreenshotPath(const std::filesystem::path& dataFolder) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const std::filesystem::path folder = dataFolder / "screenshots";
  std::filesystem::path file = folder / ("gravelon-" + std::string(stamp) + ".png");
  for (int i = 2; std::filesystem::exists(file); ++i)
    file = folder / ("gravelon-" + std::string(stamp) + "-" + std::to_string(i) + ".png");
  return file;
}

}  // namespace desktop

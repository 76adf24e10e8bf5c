/*
 * Copies the drawn frame out of OpenGL, encodes it as a PNG wholly in memory and hands the bytes
 * to a plain POSIX writer. The capture needs the GL context current on the calling thread and has
 * to run before the buffers are swapped, as the back buffer's content is undefined after that.
 * Nothing touches the disk until encoding has succeeded. Choosing a path is a separate step, which
 * also makes the folder that the writer expects to exist.
 */
#include "desktop/render/screenshot.h"

#include <stb_image_write.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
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
  // By default GL pads each row to 4 bytes: a row 3 pixels wide, 9 bytes, would take 12 and run
  // past the tightly sized buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's rows run bottom-up, a PNG's top-down.
  std::vector<unsigned char> flipped(pixels.size());
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 3, flipped.data(),
                              static_cast<int>(row))) {
    if (error) *error = "cannot encode the PNG";
    return false;
  }
  return WriteWholeFile(file, png, error);
}

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  int failure = 0;
  // A write may take only part of the bytes, so the next one resumes at `done`. EINTR matches no
  // branch below and so just tries again.
  for (std::size_t done = 0; done < bytes.size() && !failure;) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (n < 0 && errno != EINTR)
      failure = errno;
    else if (n == 0)
      failure = EIO;
  }
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  // Closing can report a delayed write error; an earlier failure is kept, being the first cause.
  if (::close(fd) != 0 && !failure) failure = errno;
  if (!failure) return true;
  // A partial image is worse than none; a device (/dev/full) is no image to remove.
  if (regular) ::unlink(file.c_str());
  if (error) *error = "cannot write " + file.string() + ": " + std::strerror(failure);
  return false;
}

std::filesystem::path NextScreenshotPath(const std::filesystem::path& dataFolder) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const std::filesystem::path folder = dataFolder / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::filesystem::path file = folder / ("gravelon-" + std::string(stamp) + ".png");
  // The stamp counts whole seconds, so a second shot within one ends in -2, a third in -3.
  for (int i = 2; std::filesystem::exists(file); ++i)
    file = folder / ("gravelon-" + std::string(stamp) + "-" + std::to_string(i) + ".png");
  return file;
}

}  // namespace desktop

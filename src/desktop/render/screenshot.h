#pragma once
// Reads the drawn frame back and writes it as a PNG.
#include <filesystem>
#include <string>
#include <string_view>

namespace desktop {

// The current back buffer (`width` x `height` pixels) to a PNG file in an existing
// folder. False with a reason on failure, and no partial file left behind.
bool SaveBackBuffer(const std::filesystem::path& file, int width, int height, std::string* error);

// Writes `bytes` as the whole of `file`, checking every write and the close. On failure
// a partly written regular file is removed; false with a reason.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// A fresh file name in the screenshots folder under `dataFolder`, which is made when
// missing (it is the game's own folder).
std::filesystem::path NextScreenshotPath(const std::filesystem::path& dataFolder);

}  // namespace desktop

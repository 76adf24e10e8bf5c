#pragma once
// Reads the drawn frame back and writes it as a PNG.
#include <filesystem>
#include <string>

namespace desktop {

// The current back buffer (`width` x `height` pixels) to a PNG file, making the
// folder when needed. False with a reason on failure.
bool SaveBackBuffer(const std::filesystem::path& file, int width, int height, std::string* error);

// A fresh file name in the screenshots folder under `dataFolder`.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& dataFolder);

}  // namespace desktop

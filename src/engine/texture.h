#pragma once
// Textures: 2D images in RGBA8 (row 0 at the bottom, as texture coordinates run) and
// cube maps of six faces. `version` grows with every change so a renderer knows when
// to upload again.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"

namespace engine {

class Texture2D {
 public:
  Texture2D(int width, int height, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // Four bytes a pixel, rows of `width` pixels.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& mutable_pixels() {
    ++version_;
    return pixels_;
  }
  std::uint64_t version() const { return version_; }

  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  void Fill(const Color& c);
  // Changes the size; the content becomes transparent black.
  void Resize(int width, int height);

 private:
  int width_, height_;
  std::string name_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

class Cubemap {
 public:
  // Faces in the order +X, -X, +Y, -Y, +Z, -Z.
  std::array<std::shared_ptr<Texture2D>, 6> faces;
  std::string name;
};

}  // namespace engine

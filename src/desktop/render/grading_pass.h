#pragma once
// Colour grading: the scene as drawn so far, mapped through the main camera's colour
// look-up table, drawn back over the viewport before the UI. The table is a 256 x 16
// strip (16 slices of 16 x 16); the shader reads the two slices around a colour's blue
// and mixes them, so 16 steps a channel still grade smoothly.
#include <cstdint>
#include <string>

#include "desktop/render/gl.h"

namespace engine {
class Texture2D;
}

namespace desktop {

class GradingPass {
 public:
  GradingPass() = default;
  GradingPass(const GradingPass&) = delete;
  GradingPass& operator=(const GradingPass&) = delete;
  ~GradingPass();
  bool Init(std::string* error);

  // Grades what the default framebuffer holds now (`width` x `height` pixels); `amount`
  // 0 leaves it, 1 grades fully.
  void Apply(const engine::Texture2D& table, float amount, int width, int height);

 private:
  void UploadTable(const engine::Texture2D& table);

  gl::Program program_;
  GLint amount_ = -1;
  GLuint vao_ = 0, frame_ = 0, frameFbo_ = 0, table_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0;
  const engine::Texture2D* tableSource_ = nullptr;
  std::uint64_t tableVersion_ = 0;
};

}  // namespace desktop

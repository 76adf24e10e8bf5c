#pragma once
// The blurred backdrop behind a pause panel: the frame drawn so far, shrunk to a quarter
// of its size (which does most of the blurring for little work), blurred there in two
// passes and drawn back over the whole viewport. While the world is frozen the one
// capture serves every frame, so a paused game costs almost nothing to draw.
#include <string>

#include "desktop/render/gl.h"

namespace desktop {

class BlurPass {
 public:
  BlurPass() = default;
  BlurPass(const BlurPass&) = delete;
  BlurPass& operator=(const BlurPass&) = delete;
  ~BlurPass();
  bool Init(std::string* error);

  // Blurs what the default framebuffer holds now (`width` x `height` pixels) by
  // `radius` pixels at 720 lines, and keeps it until the next capture or Drop().
  void Capture(int width, int height, float radius);
  // Whether a capture of a viewport of this size is kept.
  bool Holds(int width, int height) const;
  // Draws the kept capture over the whole viewport; nothing without one.
  void Draw(int width, int height);
  void Drop() { held_ = false; }

 private:
  struct Target {
    GLuint fbo = 0, texture = 0;
    int width = 0, height = 0;
  };
  void Resize(Target& t, int width, int height);
  void Free(Target& t);

  gl::Program blur_, show_;
  GLint blurStep_ = -1, blurSigma_ = -1;
  GLuint vao_ = 0;
  Target resolved_, half_, quarter_[2];
  int width_ = 0, height_ = 0;
  bool held_ = false;
};

}  // namespace desktop

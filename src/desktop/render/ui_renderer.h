#pragma once
// Draws the canvases over the scene from their widget components, in hierarchy order
// (later siblings on top): images with their fill, raw images, text with its markup,
// and the parts of controls the widgets leave to the front end (toggle checkmarks by
// state, slider fill and handle, colour picker, drop-down arrow and open list, input
// caret, hover and pressed tints). One dynamic vertex buffer, flushed per texture.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/render/gl.h"
#include "desktop/render/gpu_cache.h"
#include "desktop/ui/font.h"
#include "desktop/ui/pointer.h"

namespace desktop {

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  bool Init(std::string* error);
  // `time` drives the caret's blink, in seconds.
  void Render(GpuCache& cache, FontLibrary& fonts, const UiPointer& pointer, int width, int height,
              float time);
  int drawCalls() const { return drawCalls_; }

 private:
  enum Mode { kTextured = 0, kText = 1, kSvSquare = 2, kHueStrip = 3, kDisk = 4, kRing = 5 };
  struct Vertex {
    float x, y, u, v, r, g, b, a, mode;
  };
  void Bind(GLuint texture);
  void Flush();
  void Quad(const engine::UiRect& r, glm::vec4 uv, const engine::Color& c, Mode mode);
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
  void DrawText(FontLibrary& fonts, const TextLayout& layout, float alpha);
  GLuint AtlasTexture(const GlyphAtlas& atlas);

  gl::Program program_;
  GLuint vao_ = 0, vbo_ = 0;
  GLuint texture_ = 0;
  std::vector<Vertex> vertices_;
  std::unordered_map<std::uint64_t, GLuint> atlases_;
  int drawCalls_ = 0;
};

}  // namespace desktop

#pragma once
// Draws the canvases over the scene from their widget components, in hierarchy order
// (later siblings on top): images with their fill, raw images, text with its markup,
// and the parts of controls the widgets leave to the front end (toggle checkmarks by
// state, slider fill and handle, colour picker, drop-down arrow and open list, input
// caret, hover and pressed tints). The frame's vertices go up in one buffer, drawn in
// one call per change of texture (solid parts need none); text layouts are kept until
// their text or rectangle changes.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/render/gl.h"
#include "desktop/render/gpu_cache.h"
#include "desktop/ui/font.h"
#include "desktop/ui/pointer.h"
#include "desktop/ui/text_layout_cache.h"
#include "engine/component_kind.h"
#include "engine/ui/layout.h"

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
  enum Mode {
    kTextured = 0,
    kText = 1,
    kSvSquare = 2,
    kHueStrip = 3,
    kDisk = 4,
    kRing = 5,
    kSolid = 6
  };
  struct Vertex {
    float x, y, u, v, r, g, b, a, mode;
  };
  // What one frame's widget draws share: the inputs, and the parts drawn after a
  // widget's subtree (input field frames, drop-down arrows) or hidden with it.
  struct Frame;
  // One laid-out object and the state tint of the control on it.
  struct Widget {
    const engine::UiNode& node;
    float tint = 1, tintAlpha = 1;
  };
  using DrawFn = void (UiRenderer::*)(Frame&, const Widget&, engine::Component&);
  struct KindDraw {
    DrawFn draw = nullptr;
    bool evenWhenDisabled = false;  // controls draw their parts by state, enabled or not
  };
  static const KindDraw& DrawOf(engine::ComponentKind kind);

  void DrawImage(Frame& f, const Widget& w, engine::Component& c);
  void DrawRawImage(Frame& f, const Widget& w, engine::Component& c);
  void DrawTextWidget(Frame& f, const Widget& w, engine::Component& c);
  void DrawToggle(Frame& f, const Widget& w, engine::Component& c);
  void DrawSlider(Frame& f, const Widget& w, engine::Component& c);
  void DrawDropdown(Frame& f, const Widget& w, engine::Component& c);
  void DrawInputField(Frame& f, const Widget& w, engine::Component& c);
  void DrawColorPicker(Frame& f, const Widget& w, engine::Component& c);
  void DrawOpenDropdownList(Frame& f);

  // Quads after this sample `texture`; the white texture draws them solid instead.
  void Bind(GLuint texture);
  // Ends the current batch (the quads since the last texture change).
  void Flush();
  // Uploads the frame's vertices and draws its batches.
  void Submit();
  void Quad(const engine::UiRect& r, glm::vec4 uv, const engine::Color& c, Mode mode);
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
  void DrawText(FontLibrary& fonts, const TextLayout& layout, float alpha);
  GLuint AtlasTexture(const GlyphAtlas& atlas);

  gl::Program program_;
  GLuint vao_ = 0, vbo_ = 0;
  struct Batch {
    GLuint texture;
    GLint first;
    GLsizei count;
  };
  GLuint texture_ = 0, white_ = 0;
  bool solid_ = true;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::size_t batchStart_ = 0;
  TextLayoutCache texts_;
  std::unordered_map<std::uint64_t, GLuint> atlases_;
  int drawCalls_ = 0;
};

}  // namespace desktop

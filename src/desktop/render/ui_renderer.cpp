/*
 * Turns the laid-out user interface into triangles in screen pixels and draws them in as few
 * texture changes as the painting order allows. Render walks the canvas nodes in order and hands
 * each component to the draw method registered for its kind; those methods call Bind and then Quad
 * or Triangle, which only append vertices. Bind closes a batch when the texture changes, and
 * Submit uploads and draws the lot at the end, so the GL state Render sets up must hold until
 * then. Painting order is the order of the calls, with no depth test. Parts that belong over a
 * control's children are kept in the Frame as deferred draws and run when the walk leaves that
 * control's subtree.
 */
#include "desktop/render/ui_renderer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>

#include "desktop/ui/rich_text.h"
#include "desktop/ui/widget_geometry.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace desktop {
namespace {

// Positions are pixels with the origin at the bottom left and y upwards: on a screen 800 wide, x =
// 200 becomes 200 / 800 * 2 - 1 = -0.5. The mode travels as a float attribute, so it is rounded
// back to an integer, and it is flat so that it is not interpolated.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = int(aMode + 0.5);
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The mode numbers are the Mode values that Quad casts to float, so the two must agree. Mode 1
// takes the red channel as coverage, 2 and 3 compute the picker's square and hue strip, 6 is plain
// colour, 4 and 5 are a disk and a ring, and the rest samples the texture. For the round shapes d
// is 0 at the quad's centre and 1 at the middle of its sides; fwidth makes the fade about one and
// a half pixels wide at any size.
const char* kFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
out vec4 fragColor;
uniform sampler2D uTex;
vec3 Hue(float h) {
  return clamp(abs(mod(h * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
}
void main() {
  if (vMode == 1) {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
  } else if (vMode == 2) {
    fragColor = vec4(mix(vec3(1.0), vColor.rgb, vUv.x) * vUv.y, vColor.a);
  } else if (vMode == 3) {
    fragColor = vec4(Hue(vUv.y), vColor.a);
  } else if (vMode == 6) {
    fragColor = vColor;
  } else if (vMode == 4 || vMode == 5) {
    float d = length(vUv * 2.0 - 1.0);
    float w = max(fwidth(d), 1e-4);
    float a = 1.0 - smoothstep(1.0 - w * 1.5, 1.0, d);
    if (vMode == 5) a *= smoothstep(0.55 - w * 1.5, 0.55, d);
    fragColor = vec4(vColor.rgb, vColor.a * a);
  } else {
    fragColor = vColor * texture(uTex, vUv);
  }
}
)";

// The front end's own parts of controls.
constexpr engine::Color kAccent{0.96f, 0.62f, 0.08f, 1};
constexpr engine::Color kHandle{0.97f, 0.97f, 0.99f, 1};
constexpr engine::Color kListBack{0.1f, 0.11f, 0.15f, 0.98f};

// The channels are capped at 1 because a hover tint brightens: 0.97 * 1.15 would be 1.12. Alpha is
// multiplied without a cap.
engine::Color Scaled(engine::Color c, float k, float alpha) {
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a * alpha};
}

// The checkmark of a toggle: its child named "Checkmark", else its first child image.
const engine::Entity* CheckmarkOf(const engine::Toggle& t) {
  // All the names are tried before any image, so a child named "Checkmark" wins even when another
  // image stands before it. Only direct children are looked at.
  for (auto& child : t.entity().children())
    if (child->name == "Checkmark") return child.get();
  for (auto& child : t.entity().children())
    if (child->Get<engine::Image>()) return child.get();
  // With no mark found, DrawToggle hides nothing.
  return nullptr;
}

}  // namespace

UiRenderer::UiRenderer() = default;

// The GL context must still be current here. The white and sprite textures come from the GpuCache
// and are not deleted; the glyph atlas textures were made by AtlasTexture and are.
UiRenderer::~UiRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  for (auto& [_, t] : atlases_) glDeleteTextures(1, &t);
}

// A failed shader build returns before any buffer is made, with the reason left to Build to report
// through `error`.
bool UiRenderer::Init(std::string* error) {
  if (!program_.Build(kVs, kFs, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The offsets below count floats in Vertex: position at 0, uv at 2, colour at 4, mode at 8. A
  // change to Vertex's order or types has to be repeated here. Each pointer call also records the
  // buffer bound at that moment, so vbo_ is bound first.
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(4 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(8 * sizeof(float)));
  glBindVertexArray(0);
  // A uniform is set on the program in use; the value stays with the program, so once is enough.
  program_.Use();
  glUniform1i(program_["uTex"], 0);
  glUseProgram(0);
  return true;
}

// Must come before the Quad or Triangle calls it is meant for, since they read solid_. A sprite, a
// plain panel and the same sprite again stay one batch: the panel sets solid_ but leaves texture_
// alone.
void UiRenderer::Bind(GLuint texture) {
  // The white texture times the colour is the colour: solid parts are drawn without
  // sampling, so they join the batch of whatever texture is bound.
  solid_ = texture == white_;
  if (solid_ || texture == texture_) return;
  // The waiting vertices belong to the old texture, and Flush records texture_, so it has to run
  // before the change.
  Flush();
  texture_ = texture;
}

// Makes no GL call: it notes which vertices go with texture_. An empty range is dropped, so a
// texture that was bound but drew nothing costs no draw call.
void UiRenderer::Flush() {
  const std::size_t end = vertices_.size();
  if (end == batchStart_) return;
  batches_.push_back(
      {texture_, static_cast<GLint>(batchStart_), static_cast<GLsizei>(end - batchStart_)});
  batchStart_ = end;
}

// Expects the program, vertex array and vbo_ that Render bound.
void UiRenderer::Submit() {
  Flush();
  if (!vertices_.empty()) {
    // The whole frame's vertices in one upload, then one draw per texture change.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (std::size_t i = 0; i < batches_.size(); ++i) {
      const Batch& b = batches_[i];
      // Two neighbours can share a texture when the one bound between them added no vertices. The
      // first batch binds regardless, because an atlas upload may have left another texture bound.
      if (i == 0 || b.texture != batches_[i - 1].texture) glBindTexture(GL_TEXTURE_2D, b.texture);
      glDrawArrays(GL_TRIANGLES, b.first, b.count);
      ++drawCalls_;
    }
  }
  vertices_.clear();
  batches_.clear();
  // Batches index into vertices_, so the start goes back to 0 together with the clearing.
  batchStart_ = 0;
}

// Unlike Quad this has no checks and does not swap the mode for solid parts; the caller sees to
// both.
void UiRenderer::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  vertices_.insert(vertices_.end(), {a, b, c});
}

// `uv` holds the coordinates of the min corner in x, y and of the max corner in z, w; min is the
// bottom left. Nearly transparent, empty or inside-out rectangles add nothing, which lets callers
// pass a bar of zero length.
void UiRenderer::Quad(const engine::UiRect& r, glm::vec4 uv, const engine::Color& c, Mode mode) {
  if (c.a <= 0.001f || r.max.x <= r.min.x || r.max.y <= r.min.y) return;
  // While solid_ is set the batch's texture may be an unrelated sprite, so sampling it would give
  // a wrong picture.
  if (mode == kTextured && solid_) mode = kSolid;
  const float m = static_cast<float>(mode);
  const Vertex a{r.min.x, r.min.y, uv.x, uv.y, c.r, c.g, c.b, c.a, m};
  const Vertex b{r.max.x, r.min.y, uv.z, uv.y, c.r, c.g, c.b, c.a, m};
  const Vertex d{r.max.x, r.max.y, uv.z, uv.w, c.r, c.g, c.b, c.a, m};
  const Vertex e{r.min.x, r.max.y, uv.x, uv.w, c.r, c.g, c.b, c.a, m};
  vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

// An atlas is uploaded at its first use and then found by its id; the map hands back 0 for an id
// it has not met, which marks it as new.
GLuint UiRenderer::AtlasTexture(const GlyphAtlas& atlas) {
  auto& t = atlases_[atlas.id];
  if (!t) {
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are one byte a texel and unpadded. With GL's default alignment of 4, an atlas whose
    // width is not a multiple of four would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.coverage.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, texture_);
  }
  return t;
}

void UiRenderer::DrawText(FontLibrary&, const TextLayout& layout, float alpha) {
  for (const PlacedGlyph& g : layout.glyphs) {
    Bind(AtlasTexture(*g.atlas));
    engine::Color c = g.color;
    c.a *= alpha;
    // Quad puts the first v on the bottom edge, so v1 goes there and v0 on the top. The colour is
    // per vertex, so differently coloured glyphs of one atlas share a batch.
    Quad(g.rect, {g.u0, g.v1, g.u1, g.v0}, c, kText);
  }
}

// State for one Render call, living on its stack. The deferred functions hold a reference to it,
// so they must all run before Render returns.
struct UiRenderer::Frame {
  GpuCache& cache;
  FontLibrary& fonts;
  const UiPointer& pointer;
  glm::vec2 screen;
  float time;
  struct Deferred {
    int depth;
    std::function<void()> draw;
  };
  // Used as a stack: of nested controls the innermost finishes first.
  std::vector<Deferred> deferred;
  // The rectangle and scale each text was drawn with, filled by DrawTextWidget so that a field's
  // caret can ask for the same layout.
  std::unordered_map<const engine::Text*, std::pair<engine::UiRect, float>> textRects;
  std::vector<const engine::Entity*> hidden;  // checkmarks of toggles that are off
};

// The table is built at the first call and indexed by kind. Kinds without an entry keep a null
// function, which Render skips. Those marked evenWhenDisabled run although the component is
// disabled: a disabled toggle that is off must still hide its checkmark.
const UiRenderer::KindDraw& UiRenderer::DrawOf(engine::ComponentKind kind) {
  using K = engine::ComponentKind;
  static const std::array<KindDraw, engine::kComponentKindCount> table = [] {
    std::array<KindDraw, engine::kComponentKindCount> t{};
    auto set = [&](K k, DrawFn fn, bool evenWhenDisabled = false) {
      t[static_cast<int>(k)] = {fn, evenWhenDisabled};
    };
    set(K::Image, &UiRenderer::DrawImage);
    set(K::RawImage, &UiRenderer::DrawRawImage);
    set(K::Text, &UiRenderer::DrawTextWidget);
    set(K::Toggle, &UiRenderer::DrawToggle, true);
    set(K::Slider, &UiRenderer::DrawSlider);
    set(K::Dropdown, &UiRenderer::DrawDropdown, true);
    set(K::InputField, &UiRenderer::DrawInputField, true);
    set(K::ColorPicker, &UiRenderer::DrawColorPicker);
    return t;
  }();
  return table[static_cast<int>(kind)];
}

void UiRenderer::DrawImage(Frame& f, const Widget& w, engine::Component& c) {
  auto& image = static_cast<engine::Image&>(c);
  const engine::UiRect& r = w.node.rect;
  const engine::Color color = Scaled(image.color, w.tint, w.tintAlpha * w.node.alpha);
  Bind(image.sprite ? f.cache.Texture(image.sprite) : f.cache.white());
  // fillAmount counts for Filled images alone; other types are drawn whole.
  const float fill =
      image.type == engine::Image::Type::Filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
  if (fill >= 1) {
    Quad(r, {0, 0, 1, 1}, color, kTextured);
  } else if (image.fillMethod == engine::Image::FillMethod::Horizontal) {
    // The texture coordinate is cut along with the rectangle, so the picture is cropped and not
    // squeezed: a fill of 0.25 on a width of 200 draws 50 pixels with u from 0 to 0.25.
    Quad({r.min, {r.min.x + r.size().x * fill, r.max.y}}, {0, 0, fill, 1}, color, kTextured);
  } else if (image.fillMethod == engine::Image::FillMethod::Vertical) {
    Quad({r.min, {r.max.x, r.min.y + r.size().y * fill}}, {0, 0, 1, fill}, color, kTextured);
  } else if (fill > 0 && color.a > 0.001f) {
    // Radial: a fan from the centre, clockwise from the bottom.
    const glm::vec2 center = r.center(), half = r.size() * 0.5f;
    // Triangle does not make Quad's swap to solid, so it is made here.
    const float mode = static_cast<float>(solid_ ? kSolid : kTextured);
    // Maps an angle to the point where its ray leaves the rectangle: 0 is the middle of the bottom
    // side, a quarter turn the middle of the left. t is the nearer of the distances to the
    // vertical and horizontal sides; 1e30 stands in for a side the ray runs parallel to.
    auto at = [&](float a) {
      const glm::vec2 dir{-std::sin(a), -std::cos(a)};
      const float t = std::min(std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f,
                               std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f);
      const glm::vec2 p = center + dir * t;
      const glm::vec2 uv = (p - r.min) / glm::max(r.size(), glm::vec2(1e-3f));
      return Vertex{p.x, p.y, uv.x, uv.y, color.r, color.g, color.b, color.a, mode};
    };
    const Vertex mid{center.x, center.y, 0.5f, 0.5f, color.r, color.g, color.b, color.a, mode};
    // A full turn takes 72 steps of 5 degrees; a fill of 0.25 takes 18 over its 90 degrees.
    const int steps = std::max(2, static_cast<int>(std::ceil(fill * 72)));
    const float end = fill * 6.2831853f;
    // Each angle is worked out from the index, so neighbouring triangles share exactly the same
    // border point and leave no crack.
    for (int i = 0; i < steps; ++i) Triangle(mid, at(end * i / steps), at(end * (i + 1) / steps));
  }
}

void UiRenderer::DrawRawImage(Frame& f, const Widget& w, engine::Component& c) {
  auto& raw = static_cast<engine::RawImage&>(c);
  Bind(raw.texture ? f.cache.Texture(raw.texture) : f.cache.white());
  // The control's tint is not applied to raw images, only the node's alpha.
  Quad(w.node.rect, {0, 0, 1, 1}, Scaled(raw.color, 1, w.node.alpha), kTextured);
}

void UiRenderer::DrawTextWidget(Frame& f, const Widget& w, engine::Component& c) {
  auto& text = static_cast<engine::Text&>(c);
  // Noted before the test for empty text, because a focused field with nothing typed still needs
  // its caret placed.
  f.textRects[&text] = {w.node.rect, w.node.scale};
  if (!text.text.empty())
    DrawText(f.fonts, texts_.Get(f.fonts, text, w.node.rect, w.node.scale), w.node.alpha);
}

// A toggle that is off hides its checkmark's subtree; its own image draws as an image.
void UiRenderer::DrawToggle(Frame& f, const Widget&, engine::Component& c) {
  auto& toggle = static_cast<engine::Toggle&>(c);
  if (toggle.isOn()) return;
  // Takes effect because the toggle's node is visited before its children; Render checks this list
  // as it reaches each node.
  if (const engine::Entity* mark = CheckmarkOf(toggle)) f.hidden.push_back(mark);
}

void UiRenderer::DrawSlider(Frame& f, const Widget& w, engine::Component& c) {
  auto& slider = static_cast<engine::Slider&>(c);
  const engine::UiRect& r = w.node.rect;
  const float alpha = w.node.alpha;
  const SliderGeometry g = SliderParts(r);
  // The handle's centre lies at this fraction of the track: on a track from 10 to 210, 0.25 puts
  // it at 60. The coloured bar runs from the rectangle's start to that centre, over the middle
  // half of its thickness.
  const float fraction = std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
  const float disabled = slider.IsInteractable() ? 1.0f : 0.5f;
  Bind(f.cache.white());
  glm::vec2 handle;
  if (g.vertical) {
    handle = {r.center().x, g.track.min.y + g.track.size().y * fraction};
    Quad({{r.min.x + r.size().x * 0.25f, r.min.y}, {r.max.x - r.size().x * 0.25f, handle.y}},
         {0, 0, 1, 1}, Scaled(kAccent, 1, alpha * disabled), kTextured);
  } else {
    handle = {g.track.min.x + g.track.size().x * fraction, r.center().y};
    Quad({{r.min.x, r.min.y + r.size().y * 0.25f}, {handle.x, r.max.y - r.size().y * 0.25f}},
         {0, 0, 1, 1}, Scaled(kAccent, 1, alpha * disabled), kTextured);
  }
  const float hs = g.handleSize * (f.pointer.pressed() == &slider ? 1.1f : 1.0f);
  // A dark disk one pixel larger on each side gives the handle a rim; it has to be drawn first to
  // lie underneath.
  Quad({handle - glm::vec2(hs * 0.5f + 1), handle + glm::vec2(hs * 0.5f + 1)}, {0, 0, 1, 1},
       {0, 0, 0, 0.35f * alpha * disabled}, kDisk);
  // A hover tint above 1 is held to 1 here, so the handle darkens when pressed but does not
  // brighten.
  Quad({handle - glm::vec2(hs * 0.5f), handle + glm::vec2(hs * 0.5f)}, {0, 0, 1, 1},
       Scaled(kHandle, w.tint > 1 ? 1.0f : w.tint, alpha * disabled), kDisk);
}

void UiRenderer::DrawColorPicker(Frame& f, const Widget& w, engine::Component& c) {
  auto& picker = static_cast<engine::ColorPicker&>(c);
  const ColorPickerGeometry g = ColorPickerParts(w.node.rect);
  const float a = w.node.alpha * (picker.IsInteractable() ? 1.0f : 0.5f);
  Bind(f.cache.white());
  // The colour passed is the pure hue; the shader mixes in white along u for saturation and
  // darkens along v for value. The marker below uses the same axes, s across and v upwards.
  Quad(g.square, {0, 0, 1, 1}, Scaled(engine::HSVToRGB(picker.h(), 1, 1), 1, a), kSvSquare);
  Quad(g.hue, {0, 0, 1, 1}, {1, 1, 1, a}, kHueStrip);
  const glm::vec2 sv = g.square.min + g.square.size() * glm::vec2(picker.s(), picker.v());
  const float ms = std::max(10.0f, std::min(g.square.size().x, g.square.size().y) * 0.07f);
  // Bright, pale colours get a dark ring, since a white one would be lost on them.
  const engine::Color mark = picker.v() > 0.6f && picker.s() < 0.5f
                                 ? engine::Color{0.1f, 0.1f, 0.1f, a}
                                 : engine::Color{1, 1, 1, a};
  Quad({sv - glm::vec2(ms * 0.5f), sv + glm::vec2(ms * 0.5f)}, {0, 0, 1, 1}, mark, kRing);
  const float hy = g.hue.min.y + g.hue.size().y * picker.h();
  Quad({{g.hue.min.x - 2, hy - 2}, {g.hue.max.x + 2, hy + 2}}, {0, 0, 1, 1}, {1, 1, 1, a},
       kTextured);
  // A dark line one pixel thick just under the white bar keeps the bar visible on light hues.
  Quad({{g.hue.min.x - 2, hy - 3}, {g.hue.max.x + 2, hy - 2}}, {0, 0, 1, 1}, {0, 0, 0, 0.5f * a},
       kTextured);
}

// The focused field's frame and blinking caret go over its subtree (its text).
void UiRenderer::DrawInputField(Frame& f, const Widget& w, engine::Component& c) {
  auto* field = &static_cast<engine::InputField&>(c);
  if (f.pointer.focused() != field) return;
  const engine::UiRect r = w.node.rect;
  const float alpha = w.node.alpha;
  // The rectangle and alpha are copied because the Widget is gone by the time this runs; `f`
  // outlives it and is held by reference.
  f.deferred.push_back({w.node.depth, [this, &f, field, r, alpha] {
                          Bind(f.cache.white());
                          const float b = 2;
                          const engine::Color edge = Scaled(kAccent, 1, alpha);
                          Quad({r.min, {r.max.x, r.min.y + b}}, {0, 0, 1, 1}, edge, kTextured);
                          Quad({{r.min.x, r.max.y - b}, r.max}, {0, 0, 1, 1}, edge, kTextured);
                          Quad({r.min, {r.min.x + b, r.max.y}}, {0, 0, 1, 1}, edge, kTextured);
                          Quad({{r.max.x - b, r.min.y}, r.max}, {0, 0, 1, 1}, edge, kTextured);
                          // The caret shows for the first 0.6 of each second; at time 12.7 it is
                          // off. The frame above is already drawn by then, so it does not blink.
                          if (std::fmod(f.time, 1.0f) > 0.6f || !field->textComponent) return;
                          // Found if the text component was drawn this frame, which is why the
                          // caret waits until the subtree is done. A text that was not drawn gets
                          // no caret.
                          auto it = f.textRects.find(field->textComponent);
                          if (it == f.textRects.end()) return;
                          const TextLayout& l = texts_.Get(f.fonts, *field->textComponent,
                                                           it->second.first, it->second.second);
                          const engine::Color cc = Scaled(field->textComponent->color, 1, alpha);
                          Bind(f.cache.white());
                          // Two pixels wide and set around the caret position: with a caretHeight
                          // of 20 it reaches 4.4 below and 14.4 above.
                          Quad({{l.caret.x + 1, l.caret.y - l.caretHeight * 0.22f},
                                {l.caret.x + 3, l.caret.y + l.caretHeight * 0.72f}},
                               {0, 0, 1, 1}, cc, kTextured);
                        }});
}

// The arrow goes over the caption, at the right end.
void UiRenderer::DrawDropdown(Frame& f, const Widget& w, engine::Component& c) {
  auto* dropdown = &static_cast<engine::Dropdown&>(c);
  const engine::UiRect r = w.node.rect;
  const float alpha = w.node.alpha;
  f.deferred.push_back(
      {w.node.depth, [this, &f, dropdown, r, alpha] {
         const float px = r.size().y * 0.32f;
         const engine::Color color =
             dropdown->captionText ? dropdown->captionText->color : engine::Color::white();
         // A square as wide as the control is high: a dropdown 40 high gets a 40 by 40 box and an
         // arrow of size 12.8.
         const engine::UiRect box{{r.max.x - r.size().y, r.min.y}, r.max};
         DrawText(f.fonts,
                  LayoutText(f.fonts, ParseRichText("\xE2\x96\xBC", color, px, false), box, 1,
                             engine::TextAnchor::MiddleCenter),
                  alpha);
       }});
}

// The open drop-down list goes over everything.
void UiRenderer::DrawOpenDropdownList(Frame& f) {
  const engine::Dropdown* d = f.pointer.openDropdown();
  if (!d) return;
  // There may be no rectangle for the entity on this screen, and then no list is drawn.
  auto rect = engine::ScreenRectOf(d->entity(), f.screen);
  if (!rect) return;
  const auto rows = DropdownRows(*rect, static_cast<int>(d->options.size()), f.screen);
  const engine::Text* caption = d->captionText;
  const engine::Color textColor = caption ? caption->color : engine::Color{0.95f, 0.95f, 0.97f, 1};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Bind(f.cache.white());
    Quad(rows[i], {0, 0, 1, 1}, kListBack, kTextured);
    // The chosen and hovered tints are translucent layers over the background, so a row that is
    // both shows both.
    if (static_cast<int>(i) == d->value())
      Quad(rows[i], {0, 0, 1, 1}, Scaled(kAccent, 1, 0.35f), kTextured);
    if (static_cast<int>(i) == f.pointer.hoveredRow())
      Quad(rows[i], {0, 0, 1, 1}, {1, 1, 1, 0.12f}, kTextured);
    engine::UiRect inner = rows[i];
    // The indent and text size follow the row's height: a row of 40 gives 12 pixels of indent and
    // text of size 18.
    inner.min.x += rows[i].size().y * 0.3f;
    DrawText(f.fonts,
             LayoutText(f.fonts, ParseRichText(d->options[i], textColor, rows[i].size().y * 0.45f),
                        inner, 1, engine::TextAnchor::MiddleLeft, false),
             1);
  }
}

void UiRenderer::Render(GpuCache& cache, FontLibrary& fonts, const UiPointer& pointer, int width,
                        int height, float time) {
  drawCalls_ = 0;
  // Done before drawing, so textures of atlases the library has let go are freed and their ids
  // forgotten.
  for (std::uint64_t id : fonts.TakeDroppedAtlases())
    if (auto it = atlases_.find(id); it != atlases_.end()) {
      glDeleteTextures(1, &it->second);
      atlases_.erase(it);
    }
  const glm::vec2 screen(width, height);
  const std::vector<engine::UiNode> nodes = engine::LayoutCanvases(screen);

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's alpha builds up as coverage, instead of the
  // source alpha being multiplied by itself.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(program_["uScreen"], screen.x, screen.y);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // A sampler object overrides the filter and wrap settings of whatever texture is on the unit, so
  // it is taken off again at the end.
  glBindSampler(0, cache.clampSampler());
  // Starts the frame in the state Bind leaves for plain colour, with a real texture to name in the
  // first batch.
  white_ = texture_ = cache.white();
  solid_ = true;

  Frame frame{cache, fonts, pointer, screen, time, {}, {}, {}};
  // INT_MAX means nothing is being skipped, as no depth exceeds it.
  int skipBelow = INT_MAX;  // a hidden checkmark hides its subtree
  for (const engine::UiNode& node : nodes) {
    // A node no deeper than the waiting control means its subtree is finished. For a field at
    // depth 2 with text at depth 3, the next node at depth 2 or less draws the field's frame
    // first. This comes before the skip test, so hidden nodes close subtrees too.
    while (!frame.deferred.empty() && frame.deferred.back().depth >= node.depth) {
      frame.deferred.back().draw();
      frame.deferred.pop_back();
    }
    if (node.depth > skipBelow) continue;
    // The first node not below the hidden one ends the skipping.
    skipBelow = INT_MAX;
    engine::Entity& o = *node.object;
    if (std::find(frame.hidden.begin(), frame.hidden.end(), &o) != frame.hidden.end()) {
      skipBelow = node.depth;
      continue;
    }

    // The control's own image shows its state: dimmed when disabled, lighter under the
    // pointer, darker while pressed.
    Widget widget{node};
    for (auto& component : o.components()) {
      if (!engine::IsSelectableKind(component->kind())) continue;
      auto* control = static_cast<const engine::Selectable*>(component.get());
      if (!control->IsInteractable())
        widget.tint = 0.78f, widget.tintAlpha = 0.5f;
      else if (pointer.pressed() == control)
        widget.tint = 0.8f;
      else if (pointer.hovered() == control)
        widget.tint = 1.15f;
      // The first selectable component decides the look; being disabled outranks pressed, and
      // pressed outranks hovered.
      break;
    }

    for (auto& component : o.components()) {
      const KindDraw& how = DrawOf(component->kind());
      if (how.draw && (how.evenWhenDisabled || component->enabled()))
        (this->*how.draw)(frame, widget, *component);
    }
  }
  // Controls whose subtree ran to the end of the list had no later node to close them.
  while (!frame.deferred.empty()) {
    frame.deferred.back().draw();
    frame.deferred.pop_back();
  }
  DrawOpenDropdownList(frame);
  Submit();
  // Comes after the deferred draws, since the caret still asks texts_ for a layout.
  texts_.EndFrame();
  glBindSampler(0, 0);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
}

}  // namespace desktop

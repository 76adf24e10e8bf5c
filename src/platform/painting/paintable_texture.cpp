#include "platform/painting/paintable_texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <utility>

#include "codec/base64.h"
#include "platform/painting/decal_limits.h"
#include "platform/painting/png_codec.h"

namespace platform::painting {
namespace {

std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// How much of the pixel [p - 0.5, p + 0.5] lies inside [-half, half].
float Overlap(float p, float half) {
  return std::clamp(std::min(half, p + 0.5f) - std::max(-half, p - 0.5f), 0.0f, 1.0f);
}

// Narrows [lo, hi] to the q with |a * q + b| <= r. Callers pad r, so treating a
// nearly zero `a` as zero cannot cut off a covered pixel.
void Narrow(float a, float b, float r, float& lo, float& hi) {
  if (std::abs(a) < 1e-6f) {
    if (std::abs(b) > r) hi = lo - 1;
    return;
  }
  float q0 = (-r - b) / a, q1 = (r - b) / a;
  if (q0 > q1) std::swap(q0, q1);
  lo = std::max(lo, q0);
  hi = std::min(hi, q1);
}

glm::vec4 Texel(const std::uint8_t* p) {
  return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
          static_cast<float>(p[3])};
}

// Bilinear, clamped to the edge texels. Holds copies of the texture's size and data
// pointer: the canvas is written through byte pointers, which may alias anything, so
// reading them from the texture would reload them for every pixel.
struct StampSampler {
  const std::uint8_t* data = nullptr;  // null: no texture, every texel white
  int w = 1, h = 1;
  float max_x = 0, max_y = 0;

  explicit StampSampler(const engine::Texture2D* tex) {
    if (!tex) return;
    data = tex->pixels().data();
    w = tex->width();
    h = tex->height();
    max_x = static_cast<float>(w - 1);
    max_y = static_cast<float>(h - 1);
  }

  // At stamp coordinate (s, t) in 0..1; channels 0..1.
  glm::vec4 operator()(float s, float t) const {
    const float fx = std::clamp(s * w - 0.5f, 0.0f, max_x);
    const float fy = std::clamp(t * h - 0.5f, 0.0f, max_y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int dx = x0 + 1 < w ? 4 : 0;
    const std::size_t dy = y0 + 1 < h ? static_cast<std::size_t>(w) * 4 : 0;
    const std::uint8_t* p = data + (static_cast<std::size_t>(y0) * w + x0) * 4;
    const float ax = fx - x0, ay = fy - y0;
    const glm::vec4 bottom = glm::mix(Texel(p), Texel(p + dx), ax);
    const glm::vec4 top = glm::mix(Texel(p + dy), Texel(p + dy + dx), ax);
    return glm::mix(bottom, top, ay) * (1.0f / 255.0f);
  }
};

}  // namespace

PaintableTexture::PaintableTexture(int width, int height, std::size_t history_limit)
    : canvas_(std::make_shared<engine::Texture2D>(width, height, "PaintableTexture")),
      history_limit_(history_limit) {}

void PaintableTexture::Activate(engine::Material& material, const std::string& property) {
  material.SetTexture(property, canvas_);
  active_ = true;
}

bool PaintableTexture::IsBlank() const {
  const auto& px = canvas_->pixels();
  return std::all_of(px.begin(), px.end(), [](std::uint8_t v) { return v == 0; });
}

bool PaintableTexture::Stamp(const DecalBrush& brush, glm::vec2 uv) {
  const int width = canvas_->width(), height = canvas_->height();
  const glm::vec2 footprint = brush.footprint();
  const float cx = uv.x * width, cy = uv.y * height;
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(footprint.x) ||
      !std::isfinite(footprint.y) || !std::isfinite(brush.angle))
    return false;
  const float hx = std::abs(footprint.x) * 0.5f, hy = std::abs(footprint.y) * 0.5f;
  if (hx <= 0 || hy <= 0) return false;
  if (brush.texture && brush.texture->pixels().empty()) return false;

  const float radians = glm::radians(brush.angle);
  const float cs = std::cos(radians), sn = std::sin(radians);
  // Bounds of the turned footprint, one pixel wider for the soft edge.
  const float ex = hx * std::abs(cs) + hy * std::abs(sn) + 1.0f;
  const float ey = hx * std::abs(sn) + hy * std::abs(cs) + 1.0f;
  // Clamp while still float: a huge brush must not overflow the int conversion.
  const int x0 = static_cast<int>(std::clamp(std::floor(cx - ex), 0.0f, static_cast<float>(width)));
  const int x1 = static_cast<int>(std::clamp(std::ceil(cx + ex), 0.0f, static_cast<float>(width)));
  const int y0 =
      static_cast<int>(std::clamp(std::floor(cy - ey), 0.0f, static_cast<float>(height)));
  const int y1 = static_cast<int>(std::clamp(std::ceil(cy + ey), 0.0f, static_cast<float>(height)));
  if (x0 >= x1 || y0 >= y1) return false;

  Step step;
  step.x = x0;
  step.y = y0;
  step.w = x1 - x0;
  step.h = y1 - y0;
  const std::size_t row_bytes = static_cast<std::size_t>(step.w) * 4;
  step.pixels.resize(row_bytes * step.h);
  auto& px = canvas_->mutable_pixels();
  const auto canvas_row = [&](int y) {
    return px.data() + (static_cast<std::size_t>(y) * width + x0) * 4;
  };
  for (int y = y0; y < y1; ++y)
    std::copy_n(canvas_row(y), row_bytes, step.pixels.data() + row_bytes * (y - y0));

  const glm::vec4 tint = glm::clamp(brush.color.vec4(), 0.0f, 1.0f);
  const float inv_fx = 1.0f / footprint.x, inv_fy = 1.0f / footprint.y;
  const StampSampler sample(brush.texture.get());
  for (int y = y0; y < y1; ++y) {
    const float py = y + 0.5f - cy;
    // Only the stretch of this row that the turned footprint can touch (a turned
    // stamp fills about half of its bounding box).
    float lo = -std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::max();
    Narrow(cs, sn * py, hx + 1.5f, lo, hi);
    Narrow(-sn, cs * py, hy + 1.5f, lo, hi);
    if (lo > hi) continue;
    const auto column = [&](float q) {
      return static_cast<int>(
          std::clamp(q + cx - 0.5f, static_cast<float>(x0), static_cast<float>(x1)));
    };
    const int row_x0 = column(std::floor(lo)), row_x1 = column(std::ceil(hi) + 1.0f);
    std::uint8_t* out = canvas_row(y) + static_cast<std::size_t>(row_x0 - x0) * 4;
    for (int x = row_x0; x < row_x1; ++x, out += 4) {
      const float qx = x + 0.5f - cx;
      // Into the stamp's own frame: undo the turn.
      const float lx = cs * qx + sn * py;
      const float ly = -sn * qx + cs * py;
      const float coverage = Overlap(lx, hx) * Overlap(ly, hy);
      if (coverage <= 0) continue;

      glm::vec4 src = tint;
      if (sample.data)
        src *= sample(std::clamp(lx * inv_fx + 0.5f, 0.0f, 1.0f),
                      std::clamp(ly * inv_fy + 0.5f, 0.0f, 1.0f));
      const float sa = src.a * coverage;
      // Less than half a step of alpha cannot change any byte; skipping it also keeps
      // rounding noise at the footprint's edge from leaving invisible colour behind.
      if (sa < 0.5f / 255.0f) continue;

      // Source over, on straight (not premultiplied) alpha.
      const glm::vec4 dst = Texel(out) * (1.0f / 255.0f);
      const float keep = dst.a * (1.0f - sa);
      const float oa = sa + keep;
      const glm::vec3 rgb = (glm::vec3(src) * sa + glm::vec3(dst) * keep) / oa;
      out[0] = ToByte(rgb.r);
      out[1] = ToByte(rgb.g);
      out[2] = ToByte(rgb.b);
      out[3] = ToByte(oa);
    }
  }

  bool changed = false;
  for (int y = y0; y < y1 && !changed; ++y)
    changed = !std::equal(canvas_row(y), canvas_row(y) + row_bytes,
                          step.pixels.data() + row_bytes * (y - y0));
  if (changed) Record(std::move(step));
  return changed;
}

void PaintableTexture::Clear() {
  if (IsBlank()) return;
  Step step = SnapshotWhole();
  ReplaceCanvas(step.w, step.h, {});
  Record(std::move(step));
}

bool PaintableTexture::Undo() {
  if (undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  Swap(step);
  redo_.push_back(std::move(step));
  return true;
}

bool PaintableTexture::Redo() {
  if (redo_.empty()) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  Swap(step);
  undo_.push_back(std::move(step));
  return true;
}

void PaintableTexture::set_history_limit(std::size_t limit) {
  history_limit_ = limit;
  // Drop the farthest redo steps first, then the oldest undo steps.
  while (undo_.size() + redo_.size() > history_limit_) {
    if (!redo_.empty())
      redo_.pop_front();
    else
      undo_.pop_front();
  }
}

std::vector<std::uint8_t> PaintableTexture::ExportPNG() const { return EncodePng(*canvas_); }

bool PaintableTexture::ImportPNG(std::span<const std::uint8_t> png, std::string* error) {
  if (png.size() > kMaxDecalPngBytes) {
    if (error)
      *error = fmt::format("decal is {} bytes of PNG, more than the {} allowed", png.size(),
                           kMaxDecalPngBytes);
    return false;
  }
  DecodedPng image = DecodePng(png);
  if (!image.ok()) {
    if (error) *error = std::move(image.error);
    return false;
  }
  Step step = SnapshotWhole();
  ReplaceCanvas(image.width, image.height, std::move(image.pixels));
  Record(std::move(step));
  return true;
}

std::string PaintableTexture::ExportBase64() const { return codec::EncodeBase64(ExportPNG()); }

bool PaintableTexture::ImportBase64(std::string_view text, std::string* error) {
  if (text.empty()) {
    if (error) *error = "no image data";
    return false;
  }
  // Checked before decoding: the text alone must not make us allocate its bytes.
  if (text.size() > kMaxDecalBase64Chars) {
    if (error)
      *error = fmt::format("decal is {} characters of Base64, more than the {} allowed",
                           text.size(), kMaxDecalBase64Chars);
    return false;
  }
  const auto bytes = codec::DecodeBase64(text);
  if (!bytes) {
    if (error) *error = "not valid Base64 text";
    return false;
  }
  return ImportPNG(*bytes, error);
}

// Takes the canvas content out (the canvas must be refilled by ReplaceCanvas next).
PaintableTexture::Step PaintableTexture::SnapshotWhole() {
  Step step;
  step.whole = true;
  step.w = canvas_->width();
  step.h = canvas_->height();
  step.blank = IsBlank();
  if (!step.blank) step.pixels = std::move(canvas_->mutable_pixels());
  return step;
}

// Empty `pixels` means blank.
void PaintableTexture::ReplaceCanvas(int width, int height, std::vector<std::uint8_t> pixels) {
  if (pixels.empty() || width != canvas_->width() || height != canvas_->height())
    canvas_->Resize(width, height);
  if (!pixels.empty()) canvas_->mutable_pixels() = std::move(pixels);
}

void PaintableTexture::Swap(Step& step) {
  if (step.whole) {
    Step current = SnapshotWhole();
    ReplaceCanvas(step.w, step.h,
                  step.blank ? std::vector<std::uint8_t>{} : std::move(step.pixels));
    step = std::move(current);
    return;
  }
  // Only reachable if someone resized the texture behind our back; then the step is stale.
  if (step.x + step.w > canvas_->width() || step.y + step.h > canvas_->height()) return;
  auto& px = canvas_->mutable_pixels();
  const std::size_t row_bytes = static_cast<std::size_t>(step.w) * 4;
  for (int row = 0; row < step.h; ++row) {
    auto* canvas =
        px.data() + (static_cast<std::size_t>(step.y + row) * canvas_->width() + step.x) * 4;
    std::swap_ranges(canvas, canvas + row_bytes, step.pixels.data() + row_bytes * row);
  }
}

void PaintableTexture::Record(Step step) {
  redo_.clear();
  if (history_limit_ == 0) return;
  undo_.push_back(std::move(step));
  while (undo_.size() > history_limit_) undo_.pop_front();
}

}  // namespace platform::painting

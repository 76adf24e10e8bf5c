#include "platform/painting/paintable_texture.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <utility>

#include "platform/painting/base64.h"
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

struct Rgba {
  float r, g, b, a;
};

// Bilinear, clamped to the edge texels, at stamp coordinate (s, t) in 0..1.
Rgba Sample(const engine::Texture2D& tex, float s, float t) {
  const int w = tex.width(), h = tex.height();
  const float fx = std::clamp(s * w - 0.5f, 0.0f, static_cast<float>(w - 1));
  const float fy = std::clamp(t * h - 0.5f, 0.0f, static_cast<float>(h - 1));
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
  const float ax = fx - x0, ay = fy - y0;
  const std::uint8_t* px = tex.pixels().data();
  const auto at = [&](int x, int y, int c) {
    return static_cast<float>(px[(static_cast<std::size_t>(y) * w + x) * 4 + c]);
  };
  float v[4];
  for (int c = 0; c < 4; ++c) {
    const float bottom = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * ax;
    const float top = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * ax;
    v[c] = (bottom + (top - bottom) * ay) * (1.0f / 255.0f);
  }
  return {v[0], v[1], v[2], v[3]};
}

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
  const int y0 = static_cast<int>(std::clamp(std::floor(cy - ey), 0.0f, static_cast<float>(height)));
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

  const engine::Color& tint = brush.color;
  const float tr = std::clamp(tint.r, 0.0f, 1.0f), tg = std::clamp(tint.g, 0.0f, 1.0f);
  const float tb = std::clamp(tint.b, 0.0f, 1.0f), ta = std::clamp(tint.a, 0.0f, 1.0f);
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* out = canvas_row(y);
    const float py = y + 0.5f - cy;
    for (int x = x0; x < x1; ++x, out += 4) {
      const float qx = x + 0.5f - cx;
      // Into the stamp's own frame: undo the turn.
      const float lx = cs * qx + sn * py;
      const float ly = -sn * qx + cs * py;
      const float coverage = Overlap(lx, hx) * Overlap(ly, hy);
      if (coverage <= 0) continue;

      Rgba src{1, 1, 1, 1};
      if (brush.texture) {
        const float s = std::clamp(lx / footprint.x + 0.5f, 0.0f, 1.0f);
        const float t = std::clamp(ly / footprint.y + 0.5f, 0.0f, 1.0f);
        src = Sample(*brush.texture, s, t);
      }
      const float sa = src.a * ta * coverage;
      // Less than half a step of alpha cannot change any byte; skipping it also keeps
      // rounding noise at the footprint's edge from leaving invisible colour behind.
      if (sa < 0.5f / 255.0f) continue;

      // Source over, on straight (not premultiplied) alpha.
      const float da = out[3] * (1.0f / 255.0f);
      const float keep = da * (1.0f - sa);
      const float oa = sa + keep;
      const float inv = 1.0f / oa;
      out[0] = ToByte((src.r * tr * sa + out[0] * (1.0f / 255.0f) * keep) * inv);
      out[1] = ToByte((src.g * tg * sa + out[1] * (1.0f / 255.0f) * keep) * inv);
      out[2] = ToByte((src.b * tb * sa + out[2] * (1.0f / 255.0f) * keep) * inv);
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

std::string PaintableTexture::ExportBase64() const { return Base64Encode(ExportPNG()); }

bool PaintableTexture::ImportBase64(std::string_view text, std::string* error) {
  if (text.empty()) {
    if (error) *error = "no image data";
    return false;
  }
  const auto bytes = Base64Decode(text);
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
    ReplaceCanvas(step.w, step.h, step.blank ? std::vector<std::uint8_t>{} : std::move(step.pixels));
    step = std::move(current);
    return;
  }
  // Only reachable if someone resized the texture behind our back; then the step is stale.
  if (step.x + step.w > canvas_->width() || step.y + step.h > canvas_->height()) return;
  auto& px = canvas_->mutable_pixels();
  const std::size_t row_bytes = static_cast<std::size_t>(step.w) * 4;
  for (int row = 0; row < step.h; ++row) {
    auto* canvas = px.data() + (static_cast<std::size_t>(step.y + row) * canvas_->width() + step.x) * 4;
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

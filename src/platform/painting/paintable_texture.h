#pragma once
// A canvas that decals are stamped onto, with undo and redo, saved as PNG (or Base64
// text of one). The canvas is an RGBA8 texture shared with the material that shows it;
// every change happens in place, so the material never needs setting again.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/material.h"
#include "engine/texture.h"
#include "platform/painting/decal_brush.h"

namespace platform::painting {

class PaintableTexture {
 public:
  static constexpr std::size_t kDefaultHistory = 16;

  // Starts blank: every pixel transparent black.
  PaintableTexture(int width, int height, std::size_t history_limit = kDefaultHistory);

  const std::shared_ptr<engine::Texture2D>& texture() const { return canvas_; }
  int width() const { return canvas_->width(); }
  int height() const { return canvas_->height(); }

  // Puts the canvas on `material` under `property`.
  void Activate(engine::Material& material, const std::string& property = "_DecalTex");
  bool active() const { return active_; }

  // Stamps `brush` centred at texture coordinate `uv` (0..1 across the canvas); the parts
  // beyond the edges are dropped. Returns whether any pixel changed; only then does the
  // stamp become an undo step.
  bool Stamp(const DecalBrush& brush, glm::vec2 uv);

  // Back to blank at the current size, as one undo step (none if already blank).
  void Clear();
  bool IsBlank() const;

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  bool Undo();
  bool Redo();
  // How many steps are kept (undo and redo together). Lowering it drops the farthest
  // redo steps first, then the oldest undo steps.
  std::size_t history_limit() const { return history_limit_; }
  void set_history_limit(std::size_t limit);

  std::vector<std::uint8_t> ExportPNG() const;
  // Replaces the canvas with the image, taking its size, as one undo step. On failure
  // the canvas and history stay as they were and `error` (if given) says why. More than
  // kMaxDecalPngBytes of PNG (decal_limits.h) is refused unread.
  bool ImportPNG(std::span<const std::uint8_t> png, std::string* error = nullptr);

  std::string ExportBase64() const;
  // As ImportPNG; more than kMaxDecalBase64Chars of text is refused before decoding.
  bool ImportBase64(std::string_view text, std::string* error = nullptr);

 private:
  // One undoable change. It holds the pixels of the other side of the change: before
  // it while on the undo stack, after it while on the redo stack, so undoing and
  // redoing are the same swap. Stamps keep only the rectangle they touched.
  struct Step {
    bool whole = false;  // whole canvas; then x = y = 0 and w, h is the canvas size
    bool blank = false;  // whole canvas, blank: no pixels kept
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
  };

  Step SnapshotWhole();
  void Swap(Step& step);
  void Record(Step step);
  void ReplaceCanvas(int width, int height, std::vector<std::uint8_t> pixels);

  std::shared_ptr<engine::Texture2D> canvas_;
  std::size_t history_limit_;
  std::deque<Step> undo_, redo_;
  bool active_ = false;
};

}  // namespace platform::painting

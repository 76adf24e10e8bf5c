#pragma once
// The component that makes a renderer paintable: it owns the canvas that decals are
// stamped onto and puts it on the material that shows it. Until activated it does
// nothing, so parts without paint never save, load or clear a decal.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/material.h"
#include "engine/object.h"
#include "platform/painting/paintable_texture.h"

namespace platform::painting {

class Paintable : public engine::Component {
 public:
  // Canvas size before any image is loaded into it, in pixels.
  int width = 512, height = 512;
  // The material property that carries the canvas.
  std::string property = "_DecalTex";

  // Made on first use at width x height, blank.
  PaintableTexture& canvas();
  bool active() const { return active_; }
  // Points the canvas at `material` (the renderer's own paint) and turns painting on.
  void Activate(engine::Material& material);

  // Loads Base64 PNG text as the canvas' new starting point: it takes the image's size
  // and the undo history starts over. Empty text loads nothing. On bad data the canvas
  // is left blank and `error` says why. False when not active.
  bool LoadBase64(std::string_view text, std::string* error = nullptr);
  // The same from PNG bytes.
  bool LoadPNG(std::span<const std::uint8_t> png, std::string* error = nullptr);

 private:
  void ForgetHistory();
  std::unique_ptr<PaintableTexture> canvas_;
  bool active_ = false;
};

}  // namespace platform::painting

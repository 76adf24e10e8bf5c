/*
 * Creates the canvas on first use and loads stored images onto it, which is refused until Activate
 * has run. A failed import clears the canvas, and after either result the history is reset.
 */
#include "platform/painting/paintable.h"

namespace platform::painting {

PaintableTexture& Paintable::canvas() {
  if (!canvas_) canvas_ = std::make_unique<PaintableTexture>(width, height);
  return *canvas_;
}

void Paintable::Activate(engine::Material& material) {
  canvas().Activate(material, property);
  active_ = true;
}

bool Paintable::LoadBase64(std::string_view text, std::string* error) {
  if (!active_) {
    if (error) *error = "not activated";
    return false;
  }
  // Empty text succeeds at once and leaves both canvas and history as they were.
  if (text.empty()) return true;
  PaintableTexture& c = canvas();
  const bool ok = c.ImportBase64(text, error);
  if (!ok) c.Clear();
  ForgetHistory();
  return ok;
}

bool Paintable::LoadPNG(std::span<const std::uint8_t> png, std::string* error) {
  if (!active_) {
    if (error) *error = "not activated";
    return false;
  }
  PaintableTexture& c = canvas();
  const bool ok = c.ImportPNG(png, error);
  if (!ok) c.Clear();
  ForgetHistory();
  return ok;
}

// A loaded image is where editing starts: undo must not go back past it.
void Paintable::ForgetHistory() {
  PaintableTexture& c = canvas();
  // Read first, so that the same limit can be restored after the zero.
  const std::size_t limit = c.history_limit();
  c.set_history_limit(0);
  c.set_history_limit(limit);
}

}  // namespace platform::painting

// Decal images arrive from save files and from other players: whatever the bytes, the
// reader either loads an image of at most 2048 x 2048 or refuses it, never crashes, and
// never holds more than its working budget beyond the pixels the header declares (the
// seed corpus has decompression bombs for that). The first byte picks the route: raw
// PNG bytes, or Base64 text of them.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "codec/base64.h"
#include "platform/painting/decal_limits.h"
#include "platform/painting/paintable_texture.h"
#include "platform/painting/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool asText = data[0] & 1;
  std::span<const std::uint8_t> rest(data + 1, size - 1);

  platform::painting::PaintableTexture canvas(16, 16);
  std::string error;
  bool loaded;
  if (asText) {
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    loaded = canvas.ImportBase64(text, &error);
    // Decoding what encoding made gives the bytes back.
    if (auto bytes = codec::DecodeBase64(text))
      if (codec::EncodeBase64(*bytes) != text) std::abort();
  } else {
    loaded = canvas.ImportPNG(rest, &error);
    // The decoder holds its budget and at most the pixels of the largest image; one that
    // loaded held its budget and its own pixels.
    using platform::painting::kPngDecoderBudgetBytes;
    const auto decoded = platform::painting::DecodePng(rest);
    if (decoded.ok() != loaded && rest.size() <= platform::painting::kMaxDecalPngBytes)
      std::abort();
    const std::size_t pixels = decoded.ok() ? decoded.pixels.size()
                                            : std::size_t{4} * platform::painting::kMaxPngSide *
                                                  platform::painting::kMaxPngSide;
    if (decoded.peak_bytes > kPngDecoderBudgetBytes + pixels) std::abort();
  }
  const int w = canvas.texture()->width(), h = canvas.texture()->height();
  if (w < 1 || h < 1 || w > platform::painting::kMaxPngSide || h > platform::painting::kMaxPngSide)
    std::abort();
  if (!loaded && (w != 16 || h != 16)) std::abort();  // a refused image changes nothing
  if (loaded) {
    // What was loaded exports and loads again to the same pixels.
    auto png = canvas.ExportPNG();
    auto again = platform::painting::DecodePng(png);
    if (!again.ok() || again.pixels != canvas.texture()->pixels()) std::abort();
  }
  return 0;
}

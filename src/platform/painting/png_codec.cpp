#include "platform/painting/png_codec.h"

#include <fmt/format.h>
#include <png.h>
#include <stb_image_write.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "platform/painting/decal_limits.h"

namespace platform::painting {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Copies rows in the opposite order (the encoder's flip).
std::vector<std::uint8_t> FlipRows(const std::uint8_t* rgba, int width, int height) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> out(row * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(out.data() + row * (height - 1 - y), rgba + row * y, row);
  return out;
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

struct Size {
  std::uint32_t width = 0, height = 0;
};

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// The size the IHDR chunk claims, when the bytes start with one.
std::optional<Size> DeclaredSize(std::span<const std::uint8_t> png) {
  constexpr std::size_t kIhdrEnd = 8 + 4 + 4 + 8;  // signature, length, type, width, height
  if (png.size() < kIhdrEnd || std::memcmp(png.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  return Size{BigEndian32(png.data() + 16), BigEndian32(png.data() + 20)};
}

// What libpng's callbacks share. libpng leaves a callback that fails by longjmp, which
// skips destructors: the callbacks keep no C++ objects of their own, only this.
struct DecodeState {
  std::vector<std::uint8_t>* pixels = nullptr;  // the result's, sized once the header is read
  std::uint32_t width = 0, height = 0;
  bool finished = false;          // IEND reached
  std::size_t decoder_bytes = 0;  // libpng's own blocks, held against the budget
  std::size_t held = 0;           // libpng's blocks and the pixels
  std::size_t peak = 0;
  bool over_budget = false;
  bool warned = false;
  char message[192] = "unknown error";

  void Hold(std::size_t n) {
    held += n;
    peak = std::max(peak, held);
  }
};

DecodeState& StateOf(png_structp png) {
  return *static_cast<DecodeState*>(png_get_progressive_ptr(png));
}

// Each block carries its size in front of it, so that freeing it can count it back.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

png_voidp Allocate(png_structp png, png_alloc_size_t size) {
  auto* state = static_cast<DecodeState*>(png_get_mem_ptr(png));
  if (size > kPngDecoderBudgetBytes - state->decoder_bytes) {
    state->over_budget = true;
    return nullptr;  // libpng turns this into an error
  }
  auto* block = static_cast<std::uint8_t*>(std::malloc(kBlockHeader + size));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  state->decoder_bytes += size;
  state->Hold(size);
  return block + kBlockHeader;
}

void Release(png_structp png, png_voidp pointer) {
  if (!pointer) return;
  auto* state = static_cast<DecodeState*>(png_get_mem_ptr(png));
  auto* block = static_cast<std::uint8_t*>(pointer) - kBlockHeader;
  png_alloc_size_t size;
  std::memcpy(&size, block, sizeof size);
  state->decoder_bytes -= size;
  state->held -= size;
  std::free(block);
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<DecodeState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

// libpng warns and carries on where a decal must be refused: compressed data beyond the
// last row (the bomb), a damaged chunk it skipped. The first warning refuses the image
// once libpng returns; it has stopped inflating by then.
void OnWarning(png_structp png, png_const_charp message) {
  auto* state = static_cast<DecodeState*>(png_get_error_ptr(png));
  if (state->warned) return;
  state->warned = true;
  std::snprintf(state->message, sizeof state->message, "%s", message);
}

// The header is read: convert everything to RGBA8 and make room for exactly its pixels.
void OnHeader(png_structp png, png_infop info) {
  DecodeState& state = StateOf(png);
  png_set_expand(png);  // palette and low bit depths to 8 bits, tRNS to alpha
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  state.width = png_get_image_width(png, info);
  state.height = png_get_image_height(png, info);
  const std::size_t row_bytes = static_cast<std::size_t>(state.width) * 4;
  if (png_get_rowbytes(png, info) != row_bytes) png_error(png, "did not convert to RGBA8");
  bool allocated = true;
  try {
    state.pixels->assign(row_bytes * state.height, 0);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) png_error(png, "no memory for the pixels");
  state.Hold(state.pixels->size());
}

// Rows go straight to their place, bottom-up as our textures keep them. An interlaced
// image delivers each row once per pass; combining fills in that pass's pixels.
void OnRow(png_structp png, png_bytep row, png_uint_32 row_number, int /*pass*/) {
  DecodeState& state = StateOf(png);
  if (!row || row_number >= state.height) return;
  const std::size_t row_bytes = static_cast<std::size_t>(state.width) * 4;
  png_progressive_combine_row(
      png, state.pixels->data() + row_bytes * (state.height - 1 - row_number), row);
}

void OnEnd(png_structp png, png_infop) { StateOf(png).finished = true; }

struct ReaderGuard {
  png_structp png;
  png_infop info;
  ~ReaderGuard() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

// The setjmp frame: only C calls below it, as a libpng error lands here by longjmp.
// The progressive reader is used for what it does after the last row: where the
// sequential one inflates every remaining byte to count them, it stops at the first.
bool Feed(png_structp png, png_infop info, const std::uint8_t* data, std::size_t size) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_process_data(png, info, const_cast<png_bytep>(data), size);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba) {
  std::vector<std::uint8_t> out;
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
    return out;
  const auto top_down = FlipRows(rgba.data(), width, height);
  out.reserve(top_down.size() / 4 + 1024);
  if (!stbi_write_png_to_func(AppendBytes, &out, width, height, 4, top_down.data(), width * 4))
    out.clear();
  return out;
}

std::vector<std::uint8_t> EncodePng(const engine::Texture2D& texture) {
  return EncodePng(texture.width(), texture.height(), texture.pixels());
}

DecodedPng DecodePng(std::span<const std::uint8_t> bytes, int max_side) {
  DecodedPng result;
  // Only PNG is a valid decal, whatever else a general image reader would accept.
  if (bytes.size() < sizeof kPngSignature ||
      std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
    result.error = "not a PNG image";
    return result;
  }
  // The header must come first; its claimed size is refused before a decoder exists.
  // libpng checks the same limit again (png_set_user_limits) for any file this misses.
  if (const auto declared = DeclaredSize(bytes);
      declared && (declared->width > static_cast<std::uint32_t>(max_side) ||
                   declared->height > static_cast<std::uint32_t>(max_side))) {
    result.error = fmt::format("PNG is {} x {} pixels, larger than the {} x {} limit",
                               declared->width, declared->height, max_side, max_side);
    return result;
  }

  DecodeState state;
  state.pixels = &result.pixels;
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning,
                                             &state, Allocate, Release);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const ReaderGuard guard{png, info};
  if (!info) {
    result.error = "PNG decoder could not start";
    return result;
  }
  png_set_progressive_read_fn(png, &state, OnHeader, OnRow, OnEnd);
  png_set_user_limits(png, static_cast<png_uint_32>(max_side), static_cast<png_uint_32>(max_side));
  // libpng refuses any chunk longer than this before reading it. Chunks are streamed,
  // never held whole, so the bound only has to admit one IDAT as large as a whole decal.
  png_set_chunk_malloc_max(png, kMaxDecalPngBytes);
  // Text, colour profiles and every other ancillary chunk are skipped, never inflated:
  // compressed text (zTXt, iTXt, iCCP) is a bomb of its own. tRNS is still read.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_benign_errors(png, 0);

  const bool fed = Feed(png, info, bytes.data(), bytes.size());
  result.peak_bytes = state.peak;
  if (!fed || state.warned || !state.finished) {
    if (state.over_budget)
      result.error = fmt::format("PNG needs more than the decoder's {} KiB of working memory",
                                 kPngDecoderBudgetBytes >> 10);
    else
      result.error = fmt::format("corrupt PNG ({})",
                                 fed && !state.warned ? "the data ends early" : state.message);
    result.pixels = {};
    return result;
  }
  result.width = static_cast<int>(state.width);
  result.height = static_cast<int>(state.height);
  return result;
}

}  // namespace platform::painting

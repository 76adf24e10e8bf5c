#pragma once
// Hostile but well-formed PNG files for the decoder tests: image data that inflates far
// past what the header needs (decompression bombs), and files padded with chunks the
// decoder must skip. Each is built in milliseconds: a megabyte of zeros compresses to
// about a kilobyte, and that one compressed block is repeated.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace painting_test {

inline void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void PutChunk(std::vector<std::uint8_t>& png, std::string_view type,
                     std::span<const std::uint8_t> data) {
  PutBigEndian32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data.begin(), data.end());
  PutBigEndian32(png, static_cast<std::uint32_t>(
                          crc32(0, png.data() + type_at, static_cast<uInt>(4 + data.size()))));
}

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// A zlib stream of `mebibytes` MiB of zero bytes.
inline std::vector<std::uint8_t> ZlibOfZeros(std::uint64_t mebibytes) {
  const std::vector<std::uint8_t> zeros(kMiB, 0);
  std::vector<std::uint8_t> block(compressBound(kMiB));
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);  // raw deflate: no header
  z.next_in = const_cast<Bytef*>(zeros.data());
  z.avail_in = static_cast<uInt>(zeros.size());
  z.next_out = block.data();
  z.avail_out = static_cast<uInt>(block.size());
  deflate(&z, Z_SYNC_FLUSH);  // ends on a byte boundary, so copies can follow it
  block.resize(block.size() - z.avail_out);
  deflateEnd(&z);

  std::vector<std::uint8_t> out = {0x78, 0xDA};
  out.reserve(block.size() * mebibytes + 8);
  for (std::uint64_t i = 0; i < mebibytes; ++i) out.insert(out.end(), block.begin(), block.end());
  out.insert(out.end(), {0x03, 0x00});  // an empty final block
  // Adler-32 of n zero bytes: the byte sum stays 0 (+1), the second sum is n.
  const std::uint64_t n = mebibytes * kMiB;
  PutBigEndian32(out, static_cast<std::uint32_t>((n % 65521) << 16 | 1));
  return out;
}

// An RGBA8 PNG of `width` x `height` whose one zlib stream holds `mebibytes` MiB of
// zeros, in IDAT chunks of 64 KiB as an encoder writes them. A general decoder inflates
// all of it; the image itself needs height x (1 + 4 x width) bytes.
inline std::vector<std::uint8_t> PngBomb(std::uint32_t width, std::uint32_t height, bool interlaced,
                                         std::uint64_t mebibytes) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian32(header, width);
  PutBigEndian32(header, height);
  header.insert(header.end(), {8, 6, 0, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
  PutChunk(png, "IHDR", header);
  const auto data = ZlibOfZeros(mebibytes);
  constexpr std::size_t kIdat = 64 * 1024;
  for (std::size_t at = 0; at < data.size(); at += kIdat)
    PutChunk(png, "IDAT", std::span(data).subspan(at, std::min(kIdat, data.size() - at)));
  PutChunk(png, "IEND", {});
  return png;
}

// `png` with an ancillary chunk of `type` holding `data` inserted right after IHDR.
inline std::vector<std::uint8_t> WithChunk(std::vector<std::uint8_t> png, std::string_view type,
                                           std::span<const std::uint8_t> data) {
  constexpr std::size_t kAfterIhdr = 8 + 12 + 13;
  std::vector<std::uint8_t> chunk;
  PutChunk(chunk, type, data);
  png.insert(png.begin() + kAfterIhdr, chunk.begin(), chunk.end());
  return png;
}

// `png` grown to exactly `total` bytes by a private ancillary chunk ("grVp") that a
// decoder must skip (total must leave room for the chunk's 12 bytes of framing).
inline std::vector<std::uint8_t> PaddedTo(const std::vector<std::uint8_t>& png, std::size_t total) {
  const std::vector<std::uint8_t> filler(total - png.size() - 12, 0xA5);
  return WithChunk(png, "grVp", filler);
}

// A zTXt chunk whose text inflates to `mebibytes` MiB: a bomb outside the image data.
inline std::vector<std::uint8_t> CompressedTextBomb(std::uint64_t mebibytes) {
  std::vector<std::uint8_t> data = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};  // keyword, method
  const auto text = ZlibOfZeros(mebibytes);
  data.insert(data.end(), text.begin(), text.end());
  return data;
}

}  // namespace painting_test

#pragma once
// How large a decal may be, in the bytes that carry it. Decals come from save files and
// from other players, so these bounds are checked before any decoding starts. The
// garage's 512 x 512 canvas stays far below them whatever is painted on it.
#include <cstddef>

namespace platform::painting {

// The most PNG bytes a decal may have (4 MiB), whether read from a save or sent by
// another player.
inline constexpr std::size_t kMaxDecalPngBytes = std::size_t{4} << 20;

// The same bound for the Base64 text the profile stores: the length of the Base64 text
// of kMaxDecalPngBytes bytes, padding included (5,592,408 characters).
inline constexpr std::size_t kMaxDecalBase64Chars = (kMaxDecalPngBytes + 2) / 3 * 4;

}  // namespace platform::painting

// The version 1 checksum: a multiply-accumulate hash in the style of XXH3. Eight 64-bit
// lanes take 64-byte stripes, each stripe with its own key, and the lanes are scrambled
// every 1 KiB. Only old files are summed with it, once each, so the plain form suffices.
#include <array>
#include <bit>
#include <cstring>

#include "core/store_checksum.h"

namespace gravelon {
namespace {

std::uint64_t Load64(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

constexpr std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr std::array<std::uint64_t, 48> MakeKeys() {
  std::array<std::uint64_t, 48> keys{};
  std::uint64_t state = 0x6772766c6e2d3031ull;
  for (auto& key : keys) key = SplitMix(state);
  return keys;
}

constexpr std::array<std::uint64_t, 48> kKeys = MakeKeys();
constexpr std::size_t kStripe = 64;
constexpr std::size_t kStripesPerBlock = 16;  // stripe keys are kKeys[n .. n+7], n < 16
constexpr std::size_t kScrambleKeys = 24, kInitKeys = 32, kFinalKeys = 40;
constexpr std::uint32_t kScramblePrime = 0x9E3779B1u;

struct Lanes {
  std::uint64_t acc[8];
};

void Stripe(Lanes& lanes, const char* p, const std::uint64_t* key) {
  for (int i = 0; i < 8; ++i) {
    std::uint64_t data = Load64(p + 8 * i);
    std::uint64_t keyed = data ^ key[i];
    lanes.acc[i ^ 1] += data;
    lanes.acc[i] += (keyed & 0xFFFFFFFFull) * (keyed >> 32);
  }
}

void Scramble(Lanes& lanes) {
  for (int i = 0; i < 8; ++i) {
    std::uint64_t a = lanes.acc[i];
    a ^= a >> 47;
    a ^= kKeys[kScrambleKeys + i];
    lanes.acc[i] = a * kScramblePrime;
  }
}

std::uint64_t Fold(std::uint64_t a, std::uint64_t b) {
  unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

}  // namespace

std::uint64_t LegacyStoreChecksum(std::string_view bytes) {
  Lanes lanes;
  for (int i = 0; i < 8; ++i) lanes.acc[i] = kKeys[kInitKeys + i];
  std::size_t stripe = 0;
  auto step = [&lanes, &stripe](const char* data) {
    Stripe(lanes, data, &kKeys[stripe]);
    if (++stripe == kStripesPerBlock) {
      Scramble(lanes);
      stripe = 0;
    }
  };
  std::size_t done = 0;
  for (; done + kStripe <= bytes.size(); done += kStripe) step(bytes.data() + done);
  // The tail, zero-padded, always makes one last stripe; the length tells the padding
  // from real zeros.
  char tail[kStripe] = {};
  if (done < bytes.size()) std::memcpy(tail, bytes.data() + done, bytes.size() - done);
  step(tail);
  std::uint64_t h = bytes.size() * 0x9E3779B185EBCA87ull;
  for (int i = 0; i < 8; i += 2)
    h += Fold(lanes.acc[i] ^ kKeys[kFinalKeys + i], lanes.acc[i + 1] ^ kKeys[kFinalKeys + i + 1]);
  h ^= h >> 37;
  h *= 0x165667919E3779F9ull;
  return h ^ (h >> 32);
}

}  // namespace gravelon

// Store files arrive from disk and from the cloud save: decoding any bytes must neither
// crash nor over-allocate, and whatever decodes must survive a write and a re-read.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/store_checksum.h"
#include "core/store_file.h"

namespace {

void CheckRoundTrip(std::string_view bytes, gravelon::StoreKind kind) {
  gravelon::DecodedStore decoded = gravelon::DecodeStore(bytes, kind);
  if (!decoded.ok) {
    if (decoded.error.empty() || !decoded.values.empty()) std::abort();
    return;
  }
  if (decoded.kind != kind) std::abort();
  gravelon::DecodedStore again =
      gravelon::DecodeStore(gravelon::EncodeStore(kind, decoded.values), kind);
  if (!again.ok || !gravelon::SameStore(again.values, decoded.values)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (auto kind : {gravelon::StoreKind::Profile, gravelon::StoreKind::Device}) {
    CheckRoundTrip(bytes, kind);
    // Random mutations almost never keep the checksum right; resealing the input (with
    // either version's sum) lets the fuzzer reach the entry parser too.
    if (size >= 8) {
      for (auto checksum : {gravelon::StoreChecksum, gravelon::LegacyStoreChecksum}) {
        std::string resealed(bytes.substr(0, size - 8));
        std::uint64_t sum = checksum(resealed);
        for (int i = 0; i < 8; ++i) resealed.push_back(static_cast<char>(sum >> (8 * i)));
        CheckRoundTrip(resealed, kind);
      }
    }
  }
  return 0;
}

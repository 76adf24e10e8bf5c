#include "server/accounts/display_name.h"

#include <cstdint>

namespace server {

std::optional<int> Utf16Length(std::string_view utf8) {
  int units = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    int length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) {
      length = 1;
      codePoint = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      codePoint = lead & 0x07;
    } else {
      return std::nullopt;
    }
    if (i + std::size_t(length) > utf8.size()) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + std::size_t(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool overlong =
        (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) return std::nullopt;
    units += codePoint >= 0x10000 ? 2 : 1;
    i += std::size_t(length);
  }
  return units;
}

Status CheckDisplayName(std::string_view name) {
  const auto units = Utf16Length(name);
  if (!units) return MakeError(ErrorCode::kInvalidDisplayName, "the name is not valid UTF-8");
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      return MakeError(ErrorCode::kInvalidDisplayName, "the name holds a control character");
    }
  }
  if (*units < kDisplayNameMinUnits || *units > kDisplayNameMaxUnits) {
    return MakeError(ErrorCode::kInvalidDisplayName,
                     "display name must be more than 3 and less 10 words");
  }
  return Ok{};
}

}  // namespace server

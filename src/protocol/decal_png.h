#pragma once
// A decal as it travels between players: PNG bytes that the decal loader will accept.
#include <cstdint>
#include <span>
#include <string>

namespace protocol {

// True when `png` is at most kMaxDecalPngBytes, starts with the PNG signature and an
// IHDR chunk whose width and height are 1..kMaxDecalSidePixels. The pixels are not
// decoded here; the receiving client's loader keeps its own checks.
bool CheckDecalPng(std::span<const std::uint8_t> png, std::string* why);

}  // namespace protocol

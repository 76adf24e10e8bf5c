#pragma once
// The six value types a player's or a room's custom properties carry.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace protocol {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  bool operator==(const Quat&) const = default;
};

// A colour travels as a Vec3 of red, green, blue (0..1); alpha is never sent.
using PropertyValue =
    std::variant<std::string, std::int32_t, float, bool, std::vector<std::uint8_t>, Vec3>;

// Keys to values; one update carries some keys and leaves the others as they were.
using PropertyTable = std::map<std::string, PropertyValue, std::less<>>;

}  // namespace protocol

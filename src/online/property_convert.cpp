/*
 * Converts property values in both directions by visiting the variant: a vec3 changes type and
 * everything else passes through as it is. A type added to one variant therefore needs a
 * counterpart in the other.
 */
#include "online/property_convert.h"

namespace gravelon {

platform::network::PropertyValue FromWire(const protocol::PropertyValue& value) {
  return std::visit(
      [](const auto& v) -> platform::network::PropertyValue {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, protocol::Vec3>)
          return glm::vec3(v.x, v.y, v.z);
        else
          return v;
      },
      value);
}

protocol::PropertyValue ToWire(const platform::network::PropertyValue& value) {
  return std::visit(
      [](const auto& v) -> protocol::PropertyValue {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, glm::vec3>)
          return protocol::Vec3{v.x, v.y, v.z};
        else
          return v;
      },
      value);
}

platform::network::PlayerProperties FromWire(const protocol::PropertyTable& table) {
  platform::network::PlayerProperties properties;
  // Each value goes through the single-value overload above, so tables and lone values convert
  // alike.
  for (const auto& [key, value] : table) properties.Set(key, FromWire(value));
  return properties;
}

}  // namespace gravelon

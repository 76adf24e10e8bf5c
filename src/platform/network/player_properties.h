#pragma once
// A player's custom properties in an online room: named values of the types the
// networking service carries. The owner publishes them; every other player reads them.
#include <cstdint>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::network {

// A colour travels as a vec3 of red, green, blue (0..1).
using PropertyValue =
    std::variant<std::string, std::int32_t, float, bool, std::vector<std::uint8_t>, glm::vec3>;

class PlayerProperties {
 public:
  void Set(std::string key, PropertyValue value) { values_[std::move(key)] = std::move(value); }
  bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
  // The value, or null when the key is absent or holds another type.
  template <class T>
  const T* Get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
  }
  const std::map<std::string, PropertyValue, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, PropertyValue, std::less<>> values_;
};

}  // namespace platform::network

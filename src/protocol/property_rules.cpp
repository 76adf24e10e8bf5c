/*
 * Decides whether an update of player or room properties may be accepted, and words the reason
 * when not. Player keys form a closed list: each is looked up in kPlayerKeys, and Violation tests
 * its value against the rule found there. Room keys are free, so only their number, length and
 * value types are bounded. Both checks stop at the first problem and change nothing, so the caller
 * can refuse an update as a whole.
 */
#include "protocol/property_rules.h"

#include <fmt/format.h>
#include <cmath>
#include <string_view>

#include "protocol/decal_png.h"
#include "protocol/limits.h"
#include "protocol/shown_text.h"

namespace protocol {
namespace {

enum class Rule { kName, kPlate, kColour, kTuning, kUnitFloat, kIndex, kFlag, kDecal };

struct KeyRule {
  std::string_view key;
  Rule rule;
};

// The appearance keys the garage publishes, each with the rule its value follows.
constexpr KeyRule kPlayerKeys[] = {
    {"PlayerName", Rule::kName},
    {"CurrentColor", Rule::kColour},
    {"FrontSuspension", Rule::kTuning},
    {"RearSuspension", Rule::kTuning},
    {"FrontCamber", Rule::kTuning},
    {"RearCamber", Rule::kTuning},
    {"FrontOffset", Rule::kTuning},
    {"RearOffset", Rule::kTuning},
    {"FrontWidthScale", Rule::kTuning},
    {"RearWidthScale", Rule::kTuning},
    {"FrontHightScale", Rule::kTuning},
    {"RearHightScale", Rule::kTuning},
    {"wheel", Rule::kIndex},
    {"plate", Rule::kPlate},
    {"bodyColor", Rule::kColour},
    {"bodyPattern", Rule::kIndex},
    {"bodyMatcap", Rule::kIndex},
    {"bodyRef", Rule::kTuning},
    {"wheelColor", Rule::kColour},
    {"wheelPattern", Rule::kIndex},
    {"wheelMatcap", Rule::kIndex},
    {"wheelRef", Rule::kTuning},
    {"glassColor", Rule::kColour},
    {"glassAlpha", Rule::kUnitFloat},
    {"glassRef", Rule::kTuning},
    {"lightColor", Rule::kColour},
    {"brakeLightColor", Rule::kColour},
    {"neonLight", Rule::kFlag},
    {"neonLightColor", Rule::kColour},
    {"policeLight", Rule::kFlag},
    {"smokeColor", Rule::kColour},
    {"currentHorn", Rule::kIndex},
    {"BodyDecale", Rule::kDecal},
    {"currentSkin", Rule::kIndex},
    {"currentEyeWear", Rule::kIndex},
    {"currentHat", Rule::kIndex},
    {"currentTop", Rule::kIndex},
    {"currentButtom", Rule::kIndex},
    {"currentShoes", Rule::kIndex},
};

// NaN and infinity fail along with anything outside the range; both ends, 0 and 1, pass.
bool InUnit(float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; }

// Empty when the value follows the rule, else what is wrong with it.
std::string Violation(Rule rule, const PropertyValue& value) {
  // Each case tests the held type before the value, with no conversion: an integer 1 sent for a
  // kTuning key is refused as not a float.
  switch (rule) {
    case Rule::kName:
    case Rule::kPlate: {
      const auto* text = std::get_if<std::string>(&value);
      if (!text) return "must be a string";
      return ShownTextProblem(rule == Rule::kName ? ShownText::kPlayerName : ShownText::kPlate,
                              *text);
    }
    case Rule::kColour: {
      const auto* c = std::get_if<Vec3>(&value);
      if (!c) return "must be a colour";
      return InUnit(c->x) && InUnit(c->y) && InUnit(c->z) ? "" : "must have channels in 0..1";
    }
    case Rule::kTuning: {
      const auto* f = std::get_if<float>(&value);
      if (!f) return "must be a float";
      // The bound applies to the magnitude, so -1000 and 1000 both pass.
      return std::isfinite(*f) && std::fabs(*f) <= kMaxTuningMagnitude ? "" : "is out of range";
    }
    case Rule::kUnitFloat: {
      const auto* f = std::get_if<float>(&value);
      if (!f) return "must be a float";
      return InUnit(*f) ? "" : "must be in 0..1";
    }
    case Rule::kIndex: {
      const auto* i = std::get_if<std::int32_t>(&value);
      if (!i) return "must be an integer";
      return *i >= 0 && *i <= kMaxStyleIndex ? "" : "is out of range";
    }
    case Rule::kFlag: return std::holds_alternative<bool>(value) ? "" : "must be a boolean";
    case Rule::kDecal: {
      const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value);
      if (!bytes) return "must be a byte array";
      std::string why;
      return CheckDecalPng(*bytes, &why) ? "" : why;
    }
  }
  // Only a Rule value without a case gets here, and it is refused rather than let through.
  return "has no rule";
}

// The match is exact, including case and the table's own spelling, so changing a key there makes
// updates that use the old one fail. The result points into the constant table, or is null for an
// unknown key.
const KeyRule* FindPlayerKey(std::string_view key) {
  for (const KeyRule& k : kPlayerKeys)
    if (k.key == key) return &k;
  return nullptr;
}

bool Refuse(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

}  // namespace

// An empty update passes.
bool CheckPlayerProperties(const PropertyTable& update, std::string* why) {
  for (const auto& [key, value] : update) {
    const KeyRule* rule = FindPlayerKey(key);
    // An unknown key is the sender's text and may be long, so only its first 32 bytes are quoted;
    // a known key can be printed whole.
    if (!rule) return Refuse(why, fmt::format("unknown property \"{}\"", key.substr(0, 32)));
    std::string violation = Violation(rule->rule, value);
    if (!violation.empty()) return Refuse(why, fmt::format("\"{}\" {}", key, violation));
  }
  return true;
}

// Counts the keys of this update only; what the room already holds is not seen here.
bool CheckRoomProperties(const PropertyTable& update, std::string* why) {
  if (update.size() > kMaxRoomProperties) return Refuse(why, "too many room properties");
  for (const auto& [key, value] : update) {
    // Tested before the value so that the message below never quotes an overlong key.
    if (key.size() > kMaxRoomPropertyKeyBytes) return Refuse(why, "room property name too long");
    const bool ok = std::visit(
        [](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>)
            return v.size() <= kMaxRoomPropertyStringBytes;
          if constexpr (std::is_same_v<T, float>) return std::isfinite(v);
          // Strings and floats have returned above, so this accepts integers and booleans and
          // refuses byte arrays and Vec3.
          return std::is_same_v<T, std::int32_t> || std::is_same_v<T, bool>;
        },
        value);
    if (!ok) return Refuse(why, fmt::format("room property \"{}\" is not allowed", key));
  }
  return true;
}

// An empty problem text means that the name follows the rule.
bool IsValidRoomName(std::string_view name) {
  return ShownTextProblem(ShownText::kRoomName, name).empty();
}

}  // namespace protocol

/*
 * Turns a key set document into a map of usable RSA keys in two stages: a wrong outer shape
 * rejects the whole document, while a bad entry is skipped so that the others still count. A valid
 * document with no usable entry therefore gives an empty map, not nullopt.
 */
#include "server/identity/json_web_key_set.h"

#include <nlohmann/json.hpp>

#include "codec/base64.h"

namespace server::identity {
namespace {

std::optional<std::string> StringMember(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A member that is present but not a string counts as a mismatch, not as absent.
bool MemberAbsentOrEquals(const nlohmann::json& object, const char* name,
                          std::string_view expected) {
  const auto it = object.find(name);
  return it == object.end() || (it->is_string() && it->get_ref<const std::string&>() == expected);
}

}  // namespace

std::optional<KeysById> ParseJsonWebKeySet(std::string_view document) {
  const nlohmann::json set = nlohmann::json::parse(document, nullptr, false);
  if (!set.is_object()) return std::nullopt;
  const auto keys = set.find("keys");
  if (keys == set.end() || !keys->is_array()) return std::nullopt;
  KeysById byId;
  for (const nlohmann::json& jwk : *keys) {
    // A missing use or alg is accepted, but a missing kty is not, hence the extra contains test.
    if (!jwk.is_object() || !MemberAbsentOrEquals(jwk, "kty", "RSA") || !jwk.contains("kty") ||
        !MemberAbsentOrEquals(jwk, "use", "sig") || !MemberAbsentOrEquals(jwk, "alg", "RS256"))
      continue;
    const auto kid = StringMember(jwk, "kid");
    const auto n = StringMember(jwk, "n");
    const auto e = StringMember(jwk, "e");
    if (!kid || !n || !e) continue;
    const auto modulus = codec::DecodeBase64Url(*n);
    const auto exponent = codec::DecodeBase64Url(*e);
    if (!modulus || !exponent) continue;
    auto key = RsaPublicKey::FromModulusAndExponent(*modulus, *exponent);
    // When two usable entries share a kid, the later one wins.
    if (key) byId.insert_or_assign(*kid, std::move(*key));
  }
  return byId;
}

}  // namespace server::identity

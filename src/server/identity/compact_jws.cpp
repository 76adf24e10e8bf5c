/*
 * Turns a compact JWS into its parsed header and payload, its raw signature and the text that was
 * signed, or into the first fault met. ParseCompactJws cuts the token at its two dots and takes
 * the parts in order, with DecodeJsonPart doing the base64url and JSON steps for the first two. No
 * signature is verified here, so a returned CompactJws is well formed but still unproven.
 */
#include "server/identity/compact_jws.h"

#include <optional>

#include "codec/base64.h"

namespace server::identity {
namespace {

std::variant<nlohmann::json, JwsFault> DecodeJsonPart(std::string_view part) {
  std::optional<std::string> text = codec::DecodeBase64Url(part);
  if (!text) return JwsFault::MalformedBase64;
  // With exceptions off, a parse failure comes back as a discarded value, which must be tested
  // before the value is used.
  nlohmann::json value = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return JwsFault::MalformedJson;
  return value;
}

}  // namespace

const char* Describe(JwsFault fault) {
  switch (fault) {
    case JwsFault::NotThreeParts: return "not a compact JWS";
    case JwsFault::MalformedBase64: return "malformed base64url";
    case JwsFault::MalformedJson: return "malformed JSON";
    case JwsFault::HeaderNotObject: return "header is not an object";
    case JwsFault::AlgorithmNotRs256: return "alg is not RS256";
    case JwsFault::PayloadNotObject: return "payload is not an object";
    case JwsFault::EmptySignature: return "no signature";
  }
  // Reached only by a value outside the enumerators. Leaving out a default label lets the compiler
  // warn when a new fault has no phrase.
  return "refused";
}

std::variant<CompactJws, JwsFault> ParseCompactJws(std::string_view token) {
  const std::size_t firstDot = token.find('.');
  if (firstDot == std::string_view::npos) return JwsFault::NotThreeParts;
  const std::size_t secondDot = token.find('.', firstDot + 1);
  if (secondDot == std::string_view::npos) return JwsFault::NotThreeParts;
  if (token.find('.', secondDot + 1) != std::string_view::npos) return JwsFault::NotThreeParts;
  const std::string_view headerPart = token.substr(0, firstDot);
  // In "aaa.bbb.ccc" the dots are at 3 and 7, so the payload is the 3 characters from index 4.
  const std::string_view payloadPart = token.substr(firstDot + 1, secondDot - firstDot - 1);
  const std::string_view signaturePart = token.substr(secondDot + 1);

  // The header's alg is settled before the payload or the signature is even decoded.
  CompactJws jws;
  auto header = DecodeJsonPart(headerPart);
  if (auto* fault = std::get_if<JwsFault>(&header)) return *fault;
  jws.header = std::move(std::get<nlohmann::json>(header));
  if (!jws.header.is_object()) return JwsFault::HeaderNotObject;
  const auto alg = jws.header.find("alg");
  // The type test has to come before get_ref, which throws when the value is not a string. The
  // comparison is exact, so "rs256" is refused too.
  if (alg == jws.header.end() || !alg->is_string() || alg->get_ref<const std::string&>() != "RS256")
    return JwsFault::AlgorithmNotRs256;

  auto payload = DecodeJsonPart(payloadPart);
  if (auto* fault = std::get_if<JwsFault>(&payload)) return *fault;
  jws.payload = std::move(std::get<nlohmann::json>(payload));
  if (!jws.payload.is_object()) return JwsFault::PayloadNotObject;

  std::optional<std::string> signature = codec::DecodeBase64Url(signaturePart);
  if (!signature) return JwsFault::MalformedBase64;
  if (signature->empty()) return JwsFault::EmptySignature;
  jws.signature = std::move(*signature);
  // Copied from the token, not rebuilt from the parsed JSON: the signature covers the exact
  // characters, and writing the JSON out again could change spacing or key order.
  jws.signingInput = std::string(token.substr(0, secondDot));
  return jws;
}

}  // namespace server::identity

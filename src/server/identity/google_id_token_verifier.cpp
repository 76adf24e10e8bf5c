/*
 * Decides whether an ID token proves who its holder is and, if so, builds the VerifiedIdentity.
 * Verify runs the checks in a fixed order: shape and algorithm through ParseCompactJws, then key
 * lookup and signature, and only then the claims. The first failing check ends the call with its
 * own reason. A key set that cannot be had is reported as an unreachable provider, not as a bad
 * token. The claim helpers treat a claim of the wrong type as if it were absent.
 */
#include "server/identity/google_id_token_verifier.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "server/identity/compact_jws.h"

namespace server::identity {
namespace {

// The pointer leads into claims itself, so it is good only while that JSON lives unchanged.
const std::string* StringClaim(const nlohmann::json& claims, const char* name) {
  const auto it = claims.find(name);
  if (it == claims.end() || !it->is_string()) return nullptr;
  return &it->get_ref<const std::string&>();
}

// A NumericDate claim in whole seconds; nullopt when absent or not a sane number.
std::optional<std::int64_t> TimeClaim(const nlohmann::json& claims, const char* name) {
  const auto it = claims.find(name);
  if (it == claims.end() || !it->is_number()) return std::nullopt;
  const double seconds = it->get<double>();
  // The bound keeps the cast to int64 defined and leaves room to add the leeway without overflow.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) return std::nullopt;
  // floor rounds down for negative values too: 1000.9 becomes 1000 and -0.5 becomes -1.
  return static_cast<std::int64_t>(std::floor(seconds));
}

// The aud claim may be one string or an array of them; in an array one exact match is enough, and
// entries that are not strings are passed over.
bool AudienceNames(const nlohmann::json& claims, const std::string& audience) {
  const auto aud = claims.find("aud");
  if (aud == claims.end()) return false;
  if (aud->is_string()) return aud->get_ref<const std::string&>() == audience;
  if (!aud->is_array()) return false;
  return std::any_of(aud->begin(), aud->end(), [&](const nlohmann::json& entry) {
    return entry.is_string() && entry.get_ref<const std::string&>() == audience;
  });
}

}  // namespace

// keys_ reads config_.jwksUrl, not the parameter, which has been moved from by then, so config_
// must stay declared before keys_.
GoogleIdTokenVerifier::GoogleIdTokenVerifier(GoogleIdTokenConfig config, HttpFetcher& fetcher,
                                             WallClock clock)
    : config_(std::move(config)),
      clock_(clock),
      keys_(KeySetCacheConfig{.url = config_.jwksUrl,
                              .minimumRefetchInterval = config_.minimumKeyRefetchInterval},
            fetcher, clock) {}

IdentityResult GoogleIdTokenVerifier::Verify(std::string_view idToken, IdentityProvider provider) {
  auto parsed = ParseCompactJws(idToken);
  if (auto* fault = std::get_if<JwsFault>(&parsed)) return InvalidIdentity(Describe(*fault));
  const CompactJws& jws = std::get<CompactJws>(parsed);

  const std::string* keyId = StringClaim(jws.header, "kid");
  if (!keyId) return InvalidIdentity("no key id");
  // lookup.key is used only after both failing statuses have returned.
  const KeyLookup lookup = keys_.Find(*keyId);
  if (lookup.status == KeyLookup::Status::Unavailable) return ProviderUnreachable(lookup.reason);
  if (lookup.status == KeyLookup::Status::UnknownKeyId) return InvalidIdentity("unknown key id");
  // Size is tested before the signature, so a signature made with a short key is refused even when
  // it matches.
  if (lookup.key->bits() < kMinimumRsaBits) {
    spdlog::warn("identity: the Google key set holds a {}-bit key; refused", lookup.key->bits());
    return InvalidIdentity("key too small");
  }
  if (!lookup.key->VerifyRs256(jws.signingInput, jws.signature))
    return InvalidIdentity("bad signature");

  // Only a signed payload is read past this point.
  const nlohmann::json& claims = jws.payload;
  const std::string* issuer = StringClaim(claims, "iss");
  if (!issuer ||
      std::find(config_.issuers.begin(), config_.issuers.end(), *issuer) == config_.issuers.end())
    return InvalidIdentity("wrong issuer");
  // An empty configured audience is refused outright; otherwise a token whose aud is an empty
  // string would match it.
  if (config_.audience.empty() || !AudienceNames(claims, config_.audience))
    return InvalidIdentity("wrong audience");

  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(clock_().time_since_epoch()).count();
  const std::int64_t leeway = config_.leeway.count();
  const std::optional<std::int64_t> expires = TimeClaim(claims, "exp");
  if (!expires) return InvalidIdentity("no expiry");
  // The leeway widens both ends: with exp 1000 and leeway 60, a token passes at 1060 and is
  // expired at 1061.
  if (now > *expires + leeway) return InvalidIdentity("expired");
  const std::optional<std::int64_t> issuedAt = TimeClaim(claims, "iat");
  if (!issuedAt) return InvalidIdentity("no issue time");
  if (*issuedAt > now + leeway) return InvalidIdentity("not yet valid");
  // nbf is optional, unlike exp and iat, but one that is present and unreadable refuses the token.
  if (claims.contains("nbf")) {
    const std::optional<std::int64_t> notBefore = TimeClaim(claims, "nbf");
    if (!notBefore || *notBefore > now + leeway) return InvalidIdentity("not yet valid");
  }

  const std::string* subject = StringClaim(claims, "sub");
  if (!subject || subject->empty()) return InvalidIdentity("no subject");
  VerifiedIdentity identity{.provider = provider, .subject = *subject};
  // Name and email are extras: leaving them unset does not fail the sign-in, while a missing
  // subject does.
  if (const std::string* name = StringClaim(claims, "name")) identity.displayName = *name;
  // An address Google has not verified proves nothing about who holds it.
  const auto verified = claims.find("email_verified");
  // Both the boolean true and the string "true" count; anything else, or no claim, leaves the
  // email out.
  const bool emailVerified =
      verified != claims.end() &&
      ((verified->is_boolean() && verified->get<bool>()) ||
       (verified->is_string() && verified->get_ref<const std::string&>() == "true"));
  if (const std::string* email = StringClaim(claims, "email"); email && emailVerified)
    identity.email = *email;
  return identity;
}

}  // namespace server::identity

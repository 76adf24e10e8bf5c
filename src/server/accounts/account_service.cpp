/*
 * Signs players in, checks and ends their sessions, and links further identities to them, with the
 * lasting state kept in Storage. Each sign-in resolves an identity to a player and finishes in
 * StartSession, which hands out a random token but stores its digest. Authenticate and SignOut
 * hash the token they receive to find that session again. A provider sign-in also binds the
 * device's identity to the player. The first step that fails returns its error, and the later
 * steps do not run.
 */
#include "server/accounts/account_service.h"

#include "codec/base64.h"
#include "server/accounts/display_name.h"
#include "server/crypto/secrets.h"

namespace server {
namespace {

// The least gain in lifetime, one day, for which Authenticate writes a new expiry.
constexpr std::int64_t kExtendAfterMs = 24ll * 3600 * 1000;

// The same credential gives the same key each time, which is how a returning device finds its
// player. Changing the digest or the encoding would cut existing devices off from their stored
// identities.
IdentityKey DeviceIdentity(std::string_view credential) {
  // High-entropy secret: a plain digest is enough, and lets the lookup use the key.
  return {.provider = "device", .subject = codec::EncodeBase64Url(Sha256(credential))};
}

Error FromIdentityError(const IdentityError& error) {
  switch (error.failure) {
    case IdentityFailure::kInvalid:
      return MakeError(ErrorCode::kInvalidIdentity, "the provider refused the sign-in");
    case IdentityFailure::kUnreachable:
      return MakeError(ErrorCode::kProviderUnavailable, "the provider cannot be reached");
    // Leaves the switch for the return below, which also covers a value outside the enumeration.
    case IdentityFailure::kNotConfigured: break;
  }
  return MakeError(ErrorCode::kProviderNotConfigured, "this server has no such provider");
}

Error NotConfigured() {
  return MakeError(ErrorCode::kProviderNotConfigured, "this server has no such provider");
}

}  // namespace

bool IsValidDeviceCredential(std::string_view credential) {
  if (credential.size() < 32 || credential.size() > 256) return false;
  for (const char c : credential) {
    // Accepts printable ASCII without the space. Bytes above 0x7F fail whether char is signed
    // (negative, below 0x21) or unsigned (above 0x7E).
    if (c < 0x21 || c > 0x7E) return false;
  }
  return true;
}

AccountService::AccountService(Storage& storage, IdentityProviders* identity, Clock clock)
    : storage_(storage), identity_(identity), clock_(std::move(clock)) {}

Result<SignInResult> AccountService::StartSession(std::string playerId, bool created) {
  const std::int64_t now = clock_();
  // The result holds the only plain copy of the token; storage gets its digest, so a lost token
  // cannot be read back. One clock reading serves both the expiry and the insert.
  SignInResult result{.playerId = std::move(playerId),
                      .sessionToken = RandomToken(32),
                      .expiresAtMs = now + kSessionLifetimeMs,
                      .created = created};
  auto stored =
      storage_.InsertSession(Sha256(result.sessionToken), result.playerId, result.expiresAtMs, now);
  // The token is returned only after its session is stored, so a caller does not receive one that
  // Authenticate has no record of.
  if (!stored) return stored.error();
  return result;
}

Result<SignInResult> AccountService::SignInAnonymously(std::string_view deviceCredential) {
  if (!IsValidDeviceCredential(deviceCredential)) {
    return MakeError(ErrorCode::kInvalidRequest, "deviceCredential must be 32 to 256 characters");
  }
  // A fresh random id goes along with each call, but the player to use is the one in the answer,
  // whose `created` flag tells whether it is new.
  auto player =
      storage_.SignInIdentity(DeviceIdentity(deviceCredential), RandomToken(16), "", clock_());
  if (!player) return player.error();
  return StartSession(player->playerId, player->created);
}

// Expects a credential that the caller has already validated, since it goes into a device key
// unchecked here.
Result<SignInResult> AccountService::SignInVerified(const IdentityResult& verified,
                                                    std::string_view deviceCredential) {
  if (!verified) return FromIdentityError(verified.error());
  const VerifiedIdentity& identity = verified.value();
  // A provider's name becomes the first display name only when it follows the game's rule.
  std::string initialName;
  // A missing or unsuitable name does not stop the sign-in; the initial name just stays empty.
  if (identity.displayName && CheckDisplayName(*identity.displayName)) {
    initialName = *identity.displayName;
  }
  const std::int64_t now = clock_();
  auto player = storage_.SignInIdentity(
      {.provider = IdentityProviderName(identity.provider), .subject = identity.subject},
      RandomToken(16), initialName, now);
  if (!player) return player.error();
  // Needs the player id from the step above. It uses the same device key as SignInAnonymously,
  // tying this device's credential to the provider's player. If it fails, no session starts.
  auto bound = storage_.BindIdentity(DeviceIdentity(deviceCredential), player->playerId, now);
  if (!bound) return bound.error();
  return StartSession(player->playerId, player->created);
}

Result<SignInResult> AccountService::SignInWithGoogle(std::string_view idToken,
                                                      std::string_view deviceCredential) {
  if (!IsValidDeviceCredential(deviceCredential)) {
    return MakeError(ErrorCode::kInvalidRequest, "deviceCredential must be 32 to 256 characters");
  }
  // Without providers only this kind of sign-in is refused; SignInAnonymously does not use
  // identity_.
  if (!identity_) return NotConfigured();
  return SignInVerified(identity_->VerifyGoogleIdToken(idToken), deviceCredential);
}

Result<SignInResult> AccountService::SignInWithPlayGames(const PlayGamesCode& code,
                                                         std::string_view deviceCredential) {
  // Checked before the exchange, so a malformed credential does not use up the authorization code,
  // which is good for one exchange.
  if (!IsValidDeviceCredential(deviceCredential)) {
    return MakeError(ErrorCode::kInvalidRequest, "deviceCredential must be 32 to 256 characters");
  }
  if (!identity_) return NotConfigured();
  return SignInVerified(
      identity_->ExchangePlayGamesCode(code.code, code.codeVerifier, code.redirectUri),
      deviceCredential);
}

Status AccountService::SignOut(std::string_view sessionToken) {
  return storage_.DeleteSession(Sha256(sessionToken));
}

Result<std::string> AccountService::Authenticate(std::string_view sessionToken) {
  const std::string hash = Sha256(sessionToken);
  auto session = storage_.FindSession(hash);
  // A storage failure keeps its own error, while a session that was not found is an empty value
  // and becomes kUnauthorized below.
  if (!session) return session.error();
  const std::int64_t now = clock_();
  // A session ends at the exact millisecond of its expiry. Unknown and expired tokens get the same
  // answer.
  if (!session.value() || session.value()->expiresAtMs <= now) {
    return MakeError(ErrorCode::kUnauthorized, "sign in again");
  }
  // Extended as it is used, but written at most once a day per session.
  const std::int64_t renewed = now + kSessionLifetimeMs;
  // The difference is the time since the expiry was last set: one hour after sign-in it is 1 h and
  // nothing is written, after 25 hours it is 25 h and the expiry moves forward.
  if (renewed - session.value()->expiresAtMs >= kExtendAfterMs) {
    auto extended = storage_.ExtendSession(hash, renewed);
    if (!extended) return extended.error();
  }
  return session.value()->playerId;
}

// The player is the caller's choice and must already be authenticated; no session is started and
// no device is bound.
Status AccountService::Link(std::string_view playerId, const IdentityResult& verified) {
  if (!verified) return FromIdentityError(verified.error());
  return storage_.LinkIdentity(
      {.provider = IdentityProviderName(verified->provider), .subject = verified->subject},
      playerId, clock_());
}

Status AccountService::LinkGoogle(std::string_view playerId, std::string_view idToken) {
  if (!identity_) return NotConfigured();
  return Link(playerId, identity_->VerifyGoogleIdToken(idToken));
}

Status AccountService::LinkPlayGames(std::string_view playerId, const PlayGamesCode& code) {
  if (!identity_) return NotConfigured();
  return Link(playerId,
              identity_->ExchangePlayGamesCode(code.code, code.codeVerifier, code.redirectUri));
}

Result<PlayerProfile> AccountService::Profile(std::string_view playerId) {
  auto player = storage_.FindPlayer(playerId);
  if (!player) return player.error();
  // The outer result reports a storage failure, the inner optional a player that does not exist.
  if (!player.value()) return MakeError(ErrorCode::kNotFound, "no such player");
  auto providers = storage_.LinkedProviders(playerId);
  if (!providers) return providers.error();
  return PlayerProfile{.player = std::move(*player.value()),
                       .linkedProviders = std::move(providers.value())};
}

Result<std::string> AccountService::UpdateDisplayName(std::string_view playerId,
                                                      std::string_view name) {
  // Unlike at sign-in, a name that breaks the rule is an error here, and nothing is stored.
  if (auto valid = CheckDisplayName(name); !valid) return valid.error();
  if (auto stored = storage_.SetDisplayName(playerId, name); !stored) return stored.error();
  return std::string(name);
}

}  // namespace server

#pragma once
// Players, their sign-in ways and their sessions, with no HTTP in it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/clock.h"
#include "server/identity_providers.h"
#include "server/result.h"
#include "server/storage/storage.h"

namespace server {

inline constexpr std::int64_t kSessionLifetimeMs = 30ll * 24 * 3600 * 1000;

struct SignInResult {
  std::string playerId;
  std::string sessionToken;  // given to the client once; only its hash is stored
  std::int64_t expiresAtMs = 0;
  bool created = false;
};

struct PlayGamesCode {
  std::string code;
  std::string codeVerifier;
  std::string redirectUri;
};

struct PlayerProfile {
  PlayerRecord player;
  std::vector<std::string> linkedProviders;  // "google", "play_games"
};

// Borrowed `storage` and `identity` (null: no provider configured) outlive the service.
// Safe to call from several threads at once.
class AccountService {
 public:
  AccountService(Storage& storage, IdentityProviders* identity, Clock clock);

  // The same device credential always returns the same player.
  Result<SignInResult> SignInAnonymously(std::string_view deviceCredential);
  // Both bind the device credential to the signed-in player.
  Result<SignInResult> SignInWithGoogle(std::string_view idToken,
                                        std::string_view deviceCredential);
  Result<SignInResult> SignInWithPlayGames(const PlayGamesCode& code,
                                           std::string_view deviceCredential);
  Status SignOut(std::string_view sessionToken);

  // The player of a live session, extending it (at most once a day) since it is used.
  Result<std::string> Authenticate(std::string_view sessionToken);

  Status LinkGoogle(std::string_view playerId, std::string_view idToken);
  Status LinkPlayGames(std::string_view playerId, const PlayGamesCode& code);

  Result<PlayerProfile> Profile(std::string_view playerId);
  // The name as stored (exactly as typed), for the client to show.
  Result<std::string> UpdateDisplayName(std::string_view playerId, std::string_view name);

 private:
  Result<SignInResult> SignInVerified(const Result<VerifiedIdentity, IdentityError>& verified,
                                      std::string_view deviceCredential);
  Status Link(std::string_view playerId, const Result<VerifiedIdentity, IdentityError>& verified);
  Result<SignInResult> StartSession(std::string playerId, bool created);

  Storage& storage_;
  IdentityProviders* identity_;
  Clock clock_;
};

// A device credential is a secret the client made once: 32 to 256 printable ASCII
// characters, so that it cannot be guessed.
bool IsValidDeviceCredential(std::string_view credential);

}  // namespace server

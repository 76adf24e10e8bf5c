#pragma once
// gravelond's identity providers: the checks of this folder built from the server's
// IdentitySettings (gravelond.toml). A provider without settings answers "not configured"
// instead of failing every sign-in against an empty audience.
#include <memory>
#include <string>
#include <vector>

#include "server/config/server_config.h"
#include "server/identity/configured_identity_providers.h"
#include "server/identity/httplib_fetcher.h"
#include "server/identity/wall_clock.h"
#include "server/identity_providers.h"

namespace server::identity {

struct GravelondIdentitySetup {
  IdentityProvidersConfig providers;
  HttplibFetcherConfig fetcher;
  bool googleConfigured = false;     // a web client id is set
  bool playGamesConfigured = false;  // a Play Games client id is set
  // What keeps a configured provider from working, one line each, for the start-up log;
  // never holds the client secret.
  std::vector<std::string> problems;
};

// Reads the Play Games client secret from its file; everything else is copied.
GravelondIdentitySetup SetupFromSettings(const server::IdentitySettings& settings);

class GravelondIdentityProviders final : public IdentityProviders {
 public:
  explicit GravelondIdentityProviders(const GravelondIdentitySetup& setup,
                                      WallClock clock = SystemWallClock());
  IdentityResult VerifyGoogleIdToken(std::string_view idToken) override;
  IdentityResult ExchangePlayGamesCode(std::string_view code, std::string_view codeVerifier,
                                       std::string_view redirectUri) override;

 private:
  bool googleConfigured_;
  bool playGamesConfigured_;
  ConfiguredIdentityProviders providers_;
};

}  // namespace server::identity

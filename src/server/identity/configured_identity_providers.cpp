/*
 * Wires the sign-in checks together and lists what in their settings would stop them from working.
 * The constructor does not call ConfigurationProblems, so a caller who wants the report has to ask
 * for it. Once built, the object passes Google tokens to one verifier and Play Games codes to the
 * exchanger, which is handed a second verifier with its own audience.
 */
#include "server/identity/configured_identity_providers.h"

namespace server::identity {
namespace {

GoogleIdTokenConfig PlayGamesIdTokenConfig(const IdentityProvidersConfig& config) {
  GoogleIdTokenConfig idToken = config.playGamesIdToken;
  // The verifier refuses every token when its audience is empty, so an unset one falls back to the
  // client id.
  if (idToken.audience.empty()) idToken.audience = config.playGames.clientId;
  return idToken;
}

void CheckUrl(const char* setting, const std::string& url, UrlPolicy policy,
              std::vector<std::string>& problems) {
  std::string problem;
  // The parentheses build a std::string first; setting + ": " would add two pointers and not
  // compile.
  if (!ParseEndpointUrl(url, policy, &problem)) problems.push_back(setting + (": " + problem));
}

}  // namespace

std::vector<std::string> ConfigurationProblems(const IdentityProvidersConfig& config,
                                               UrlPolicy urlPolicy, bool playGamesEnabled) {
  std::vector<std::string> problems;
  CheckUrl("google JWKS URL", config.google.jwksUrl, urlPolicy, problems);
  // SetupFromSettings matches the leading "google " to drop these lines when Google sign-in is
  // off, so the prefix has to stay on each Google message.
  if (config.google.audience.empty())
    problems.push_back("google audience: set it to the game's web client id");
  if (config.google.issuers.empty()) problems.push_back("google issuers: none accepted");
  if (!playGamesEnabled) return problems;
  CheckUrl("play games token endpoint", config.playGames.tokenEndpoint, urlPolicy, problems);
  if (config.playGames.clientId.empty()) problems.push_back("play games client id: not set");
  if (config.playGames.clientSecret.empty())
    problems.push_back("play games client secret: not set");
  // Only the settings of the chosen identification mode are checked: the player URL and subject
  // field for one, the key set URL for the other.
  if (config.playGames.identification == PlayerIdentification::PlayerInfoEndpoint) {
    CheckUrl("play games player URL", config.playGames.playerInfoUrl, urlPolicy, problems);
    if (config.playGames.subjectField.empty())
      problems.push_back("play games subject field: not set");
  } else {
    CheckUrl("play games JWKS URL", config.playGamesIdToken.jwksUrl, urlPolicy, problems);
  }
  return problems;
}

// Members are built in declaration order, and this relies on it: fetcher_ is dereferenced for the
// three that follow, so it must come first and not be null, and playGames_ receives the address of
// playGamesIdToken_.
ConfiguredIdentityProviders::ConfiguredIdentityProviders(IdentityProvidersConfig config,
                                                         std::shared_ptr<HttpFetcher> fetcher,
                                                         WallClock clock)
    : fetcher_(std::move(fetcher)),
      google_(config.google, *fetcher_, clock),
      playGamesIdToken_(PlayGamesIdTokenConfig(config), *fetcher_, clock),
      playGames_(config.playGames, *fetcher_, &playGamesIdToken_) {}

IdentityResult ConfiguredIdentityProviders::VerifyGoogleIdToken(std::string_view idToken) {
  return google_.Verify(idToken);
}

IdentityResult ConfiguredIdentityProviders::ExchangePlayGamesCode(std::string_view code,
                                                                  std::string_view codeVerifier,
                                                                  std::string_view redirectUri) {
  return playGames_.Exchange(code, codeVerifier, redirectUri);
}

}  // namespace server::identity

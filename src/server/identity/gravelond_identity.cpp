/*
 * Turns the server's settings into ready identity providers in two steps. SetupFromSettings copies
 * the settings, loads the Play Games secret and collects the problems that concern the providers
 * in use. GravelondIdentityProviders is then built from that setup and puts a gate in front of
 * ConfiguredIdentityProviders: a call for a provider with no client id is answered at once,
 * without any network traffic. The constructor does not look at the problems, so acting on them is
 * up to the caller.
 */
#include "server/identity/gravelond_identity.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace server::identity {
namespace {

// Splits on any run of whitespace, so extra spaces add no empty entries; blank text gives an empty
// list, which ConfigurationProblems reports for the Google issuers.
std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream words(text);
  return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

// Trailing line ends are a file's, not the secret's.
bool ReadSecretFile(const std::filesystem::path& path, std::string& secret) {
  // Binary mode keeps the bytes as they are. Only the end is stripped: "abc\r\n" gives "abc",
  // while spaces and inner line breaks stay part of the secret.
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  secret.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
  return true;
}

IdentityResult NotConfigured(const char* provider) {
  return IdentityError{IdentityFailure::kNotConfigured,
                       std::string(provider) + " sign-in is not configured on this server"};
}

}  // namespace

GravelondIdentitySetup SetupFromSettings(const server::IdentitySettings& settings) {
  GravelondIdentitySetup setup;
  setup.googleConfigured = !settings.googleWebClientId.empty();
  // The client id alone decides this. A missing secret then shows up as a problem instead of
  // quietly turning the provider off.
  setup.playGamesConfigured = !settings.playGamesClientId.empty();
  setup.fetcher = {.urlPolicy = {.allowLoopbackHttp = settings.allowLoopbackHttp},
                   .connectTimeout = std::chrono::milliseconds(settings.connectTimeoutMs),
                   .readTimeout = std::chrono::milliseconds(settings.readTimeoutMs)};

  auto& google = setup.providers.google;
  google.jwksUrl = settings.googleJwksUrl;
  google.issuers = SplitWords(settings.googleIssuers);
  google.audience = settings.googleWebClientId;
  google.leeway = std::chrono::seconds(settings.googleLeewaySeconds);
  google.minimumKeyRefetchInterval = std::chrono::seconds(settings.googleKeyRefetchSeconds);

  auto& games = setup.providers.playGames;
  games.tokenEndpoint = settings.playGamesTokenEndpoint;
  games.clientId = settings.playGamesClientId;
  games.identification = settings.playGamesIdentifyByIdToken
                             ? PlayerIdentification::IdToken
                             : PlayerIdentification::PlayerInfoEndpoint;
  games.playerInfoUrl = settings.playGamesPlayerInfoUrl;
  games.subjectField = settings.playGamesSubjectField;
  games.nameField = settings.playGamesNameField;
  // A Play Games id_token is Google's: same keys, issuers, leeway; its audience is the
  // Play Games client unless the settings name another.
  setup.providers.playGamesIdToken = google;
  // Replaces the copied Google audience even when the setting is empty;
  // ConfiguredIdentityProviders then puts the Play Games client id in its place.
  setup.providers.playGamesIdToken.audience = settings.playGamesIdTokenAudience;

  // The file is opened only when Play Games is in use, so a stale path is no problem otherwise. It
  // must be read before ConfigurationProblems runs, which reports an empty clientSecret.
  if (setup.playGamesConfigured) {
    if (settings.playGamesClientSecretFile.empty()) {
      setup.problems.push_back("play games client secret file: not set");
    } else if (!ReadSecretFile(settings.playGamesClientSecretFile, games.clientSecret)) {
      setup.problems.push_back("play games client secret file: cannot read " +
                               settings.playGamesClientSecretFile.string());
    }
  }
  // With neither provider configured there is nothing to report, and the empty list stands.
  if (!setup.googleConfigured && !setup.playGamesConfigured) return setup;
  // Lines are filtered by how they begin, so the wording in ConfigurationProblems and the prefixes
  // tested here have to change together.
  for (auto& problem :
       ConfigurationProblems(setup.providers, setup.fetcher.urlPolicy, setup.playGamesConfigured)) {
    // Google's own lines matter only when Google sign-in is offered.
    if (!setup.googleConfigured && problem.starts_with("google ")) continue;
    // An unreadable secret file was already named above.
    if (problem.starts_with("play games client secret") && !setup.problems.empty()) continue;
    setup.problems.push_back(std::move(problem));
  }
  return setup;
}

// The inner providers are built even when a client id is missing, which is why the two flags are
// kept and tested on each call. The fetcher made here is shared by all the checks.
GravelondIdentityProviders::GravelondIdentityProviders(const GravelondIdentitySetup& setup,
                                                       WallClock clock)
    : googleConfigured_(setup.googleConfigured),
      playGamesConfigured_(setup.playGamesConfigured),
      providers_(setup.providers, std::make_shared<HttplibFetcher>(setup.fetcher),
                 std::move(clock)) {}

IdentityResult GravelondIdentityProviders::VerifyGoogleIdToken(std::string_view idToken) {
  if (!googleConfigured_) return NotConfigured("Google");
  return providers_.VerifyGoogleIdToken(idToken);
}

IdentityResult GravelondIdentityProviders::ExchangePlayGamesCode(std::string_view code,
                                                                 std::string_view codeVerifier,
                                                                 std::string_view redirectUri) {
  if (!playGamesConfigured_) return NotConfigured("Play Games");
  return providers_.ExchangePlayGamesCode(code, codeVerifier, redirectUri);
}

}  // namespace server::identity

/*
 * Trades a client's code for a token answer, then turns that answer into a player identity along
 * one of two configured paths: the id_token goes to the verifier, or the access_token is used to
 * ask the player endpoint. Failures are split by whose side they lie on: an empty or refused code
 * is reported as invalid, while network trouble, unexpected answers and rejected server
 * credentials are reported as the provider being unreachable. The steps run in sequence within one
 * call, and the object itself keeps only its configuration and its two collaborators.
 */
#include "server/identity/play_games_code_exchanger.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace server::identity {
namespace {

// The OAuth error code of a refusal, when it is a plain code fit for the log.
std::string OauthError(const nlohmann::json& answer) {
  const auto error = answer.find("error");
  if (error == answer.end() || !error->is_string()) return "no error code";
  const std::string& code = error->get_ref<const std::string&>();
  // The text comes from outside, so only short lowercase codes reach the log: invalid_grant
  // passes, while a code with spaces, digits or line breaks is replaced by a fixed phrase.
  const bool plain = !code.empty() && code.size() <= 64 &&
                     std::all_of(code.begin(), code.end(),
                                 [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
  return plain ? code : "unreadable error code";
}

// The pointer refers to the string inside the object, so it is valid only while that object lives
// unchanged; null covers both a missing member and one that is not a string.
const std::string* StringMember(const nlohmann::json& object, const std::string& name) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return nullptr;
  return &it->get_ref<const std::string&>();
}

}  // namespace

PlayGamesCodeExchanger::PlayGamesCodeExchanger(PlayGamesConfig config, HttpFetcher& fetcher,
                                               GoogleIdTokenVerifier* idTokenVerifier)
    : config_(std::move(config)), fetcher_(fetcher), idTokenVerifier_(idTokenVerifier) {}

IdentityResult PlayGamesCodeExchanger::Exchange(std::string_view code,
                                                std::string_view codeVerifier,
                                                std::string_view redirectUri) {
  if (code.empty()) return InvalidIdentity("no code");
  FormFields form = {
      {"grant_type", "authorization_code"},       {"code", std::string(code)},
      {"redirect_uri", std::string(redirectUri)}, {"client_id", config_.clientId},
      {"client_secret", config_.clientSecret},
  };
  // A flow without PKCE has no verifier, and an empty one would be refused as wrong.
  if (!codeVerifier.empty()) form.emplace_back("code_verifier", std::string(codeVerifier));
  const HttpAnswer answer = fetcher_.PostForm(config_.tokenEndpoint, form);
  if (!answer.reached) {
    spdlog::warn("identity: the Play Games token endpoint could not be reached ({})",
                 answer.failure);
    return ProviderUnreachable("token endpoint unreachable");
  }
  // Parsing does not throw: bad JSON gives a discarded value for which is_object is false. The
  // status is judged first, so a 400 with an unreadable body still counts as a refused code.
  const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
  // OAuth answers a refused grant with 400, and a client it does not accept with 401 or
  // with invalid_client / unauthorized_client.
  if (answer.status == 400 || answer.status == 401) {
    const std::string error = body.is_object() ? OauthError(body) : "no error code";
    // A 401 counts against the server whatever the error text says; a 400 does so only for the two
    // client codes, so 400 with invalid_grant falls through to a refused code.
    if (answer.status == 401 || error == "invalid_client" || error == "unauthorized_client") {
      // Our own configuration is wrong: no client can sign in until it is fixed.
      spdlog::error("identity: the Play Games token endpoint refused our client id or secret");
      return ProviderUnreachable("token endpoint refused the server's credentials");
    }
    spdlog::info("identity: the Play Games token endpoint refused a code ({})", error);
    return InvalidIdentity("code refused");
  }
  if (answer.status != 200) {
    spdlog::warn("identity: the Play Games token endpoint answered HTTP {}", answer.status);
    return ProviderUnreachable("token endpoint answered " + std::to_string(answer.status));
  }
  if (!body.is_object()) {
    spdlog::warn("identity: the Play Games token endpoint's answer is not a JSON object");
    return ProviderUnreachable("token endpoint answer malformed");
  }

  if (config_.identification == PlayerIdentification::IdToken) {
    const std::string* idToken = StringMember(body, "id_token");
    // The verifier pointer is null by default, so it is checked before use.
    if (!idToken || !idTokenVerifier_) {
      spdlog::warn("identity: the Play Games token answer carries no id_token to verify");
      return ProviderUnreachable("token endpoint answer has no id_token");
    }
    // The verifier's answer is passed on unchanged, including a refusal.
    return idTokenVerifier_->Verify(*idToken, IdentityProvider::kPlayGames);
  }
  const std::string* accessToken = StringMember(body, "access_token");
  if (!accessToken || accessToken->empty()) {
    spdlog::warn("identity: the Play Games token answer carries no access_token");
    return ProviderUnreachable("token endpoint answer has no access_token");
  }
  return IdentifyByPlayerInfo(*accessToken);
}

IdentityResult PlayGamesCodeExchanger::IdentifyByPlayerInfo(const std::string& accessToken) {
  const HttpAnswer answer = fetcher_.Get(config_.playerInfoUrl, accessToken);
  if (!answer.reached) {
    spdlog::warn("identity: the Play Games player endpoint could not be reached ({})",
                 answer.failure);
    return ProviderUnreachable("player endpoint unreachable");
  }
  // Even a 401 here is not held against the client, since the access token came from the token
  // endpoint and not from the client.
  if (answer.status != 200) {
    spdlog::warn("identity: the Play Games player endpoint answered HTTP {}", answer.status);
    return ProviderUnreachable("player endpoint answered " + std::to_string(answer.status));
  }
  const nlohmann::json player = nlohmann::json::parse(answer.body, nullptr, false);
  const std::string* subject =
      player.is_object() ? StringMember(player, config_.subjectField) : nullptr;
  if (!subject || subject->empty()) {
    spdlog::warn("identity: the Play Games player answer has no '{}'", config_.subjectField);
    return ProviderUnreachable("player endpoint answer has no player id");
  }
  VerifiedIdentity identity{.provider = IdentityProvider::kPlayGames, .subject = *subject};
  // A missing name is no failure; the identity then goes out without one.
  if (const std::string* name = StringMember(player, config_.nameField))
    identity.displayName = *name;
  return identity;
}

}  // namespace server::identity

#pragma once
// Exchanges a Play Games server authorisation code (with its PKCE verifier and redirect
// URI) at the configured OAuth token endpoint, then identifies the player from the
// answer: by verifying its id_token, or by asking a player-info endpoint with its access
// token. The client secret goes only into the POST body, never into a log line.
#include <string>
#include <string_view>

#include "server/identity/google_id_token_verifier.h"
#include "server/identity/http_fetcher.h"
#include "server/identity_providers.h"

namespace server::identity {

enum class PlayerIdentification {
  IdToken,             // the token answer's id_token, verified; its sub is the player
  PlayerInfoEndpoint,  // GET playerInfoUrl with the access token; its subjectField
};

struct PlayGamesConfig {
  std::string tokenEndpoint = "https://oauth2.googleapis.com/token";
  std::string clientId;
  std::string clientSecret;
  PlayerIdentification identification = PlayerIdentification::PlayerInfoEndpoint;
  std::string playerInfoUrl = "https://games.googleapis.com/games/v1/players/me";
  std::string subjectField = "playerId";
  std::string nameField = "displayName";
};

class PlayGamesCodeExchanger {
 public:
  // `fetcher` must outlive the exchanger; so must `idTokenVerifier`, which is needed
  // (with the Play Games client id as its audience) only for IdToken identification.
  PlayGamesCodeExchanger(PlayGamesConfig config, HttpFetcher& fetcher,
                         GoogleIdTokenVerifier* idTokenVerifier = nullptr);
  IdentityResult Exchange(std::string_view code, std::string_view codeVerifier,
                          std::string_view redirectUri);

 private:
  IdentityResult IdentifyByPlayerInfo(const std::string& accessToken);

  PlayGamesConfig config_;
  HttpFetcher& fetcher_;
  GoogleIdTokenVerifier* idTokenVerifier_;
};

}  // namespace server::identity

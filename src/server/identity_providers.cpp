#include "server/identity_providers.h"

namespace gravelon::server {

const char* IdentityProviderName(IdentityProvider provider) {
  switch (provider) {
    case IdentityProvider::kGoogle: return "google";
    case IdentityProvider::kPlayGames: return "play_games";
  }
  return "google";
}

}  // namespace gravelon::server

/*
 * Gives each provider its stored name, with "google" as the answer for a value outside the enum.
 */
#include "server/identity_providers.h"

namespace server {

const char* IdentityProviderName(IdentityProvider provider) {
  switch (provider) {
    case IdentityProvider::kGoogle: return "google";
    case IdentityProvider::kPlayGames: return "play_games";
  }
  return "google";
}

}  // namespace server

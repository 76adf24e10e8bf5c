/*
 * Merges key by key: the update wins, keys it lacks stay.
 */
#include "platform/network/player_properties.h"

namespace platform::network {

void PlayerProperties::Merge(const PlayerProperties& update) {
  for (const auto& [key, value] : update.values_) values_[key] = value;
}

}  // namespace platform::network

#pragma once
// The networking client's view of a networked object: who owns it and what that owner
// has published. The client subclasses it; without a client an object is the local
// player's own with nothing published.
#include "engine/object.h"
#include "platform/network/player_properties.h"

namespace platform::network {

class NetworkView : public engine::Component {
 public:
  // The local player owns the object.
  virtual bool isMine() const { return true; }
  // The owner's custom properties as last received; lives as long as this view.
  virtual const PlayerProperties& OwnerCustomProperties() const;
};

}  // namespace platform::network

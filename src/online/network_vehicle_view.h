#pragma once
// The network view of a vehicle in an online room: its object number, its owner, and the
// owner's published properties (read from the networking client each time they are
// asked for, so a copy made before they arrived reads them once they have).
#include <cstdint>

#include "platform/network/network_view.h"

namespace gravelon {

class NetworkVehicleView : public platform::network::NetworkView {
 public:
  std::uint32_t objectId = 0;  // 0 until the room service has numbered it
  std::int32_t ownerActor = 0;
  bool mine = false;

  bool isMine() const override { return mine; }
  // Lives until the next call or the view's end.
  const platform::network::PlayerProperties& OwnerCustomProperties() const override;

 private:
  mutable platform::network::PlayerProperties owner_;
};

}  // namespace gravelon

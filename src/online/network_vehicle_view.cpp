/*
 * Finds the owner's room player by actor number at each call and converts its properties into a
 * member that outlives the call.
 */
#include "online/network_vehicle_view.h"

#include "online/network_client.h"
#include "online/property_convert.h"

namespace gravelon {

const platform::network::PlayerProperties& NetworkVehicleView::OwnerCustomProperties() const {
  const RoomPlayer* owner =
      NetworkClient::manage ? NetworkClient::manage->Player(ownerActor) : nullptr;
  // With no client or no such player the result is an empty table, not the last one read.
  owner_ = owner ? FromWire(owner->properties) : platform::network::PlayerProperties{};
  return owner_;
}

}  // namespace gravelon

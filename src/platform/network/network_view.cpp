/*
 * Returns a function-local static empty set, so the reference outlives the call.
 */
#include "platform/network/network_view.h"

namespace platform::network {

const PlayerProperties& NetworkView::OwnerCustomProperties() const {
  static const PlayerProperties none;
  return none;
}

}  // namespace platform::network

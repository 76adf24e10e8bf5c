#pragma once
// The networking client's link over ENet: a host with one peer, serviced on its own
// thread until the transport is destroyed.
#include <memory>

#include "online/net_transport.h"

namespace gravelon {

std::unique_ptr<NetTransport> CreateEnetTransport();

}  // namespace gravelon

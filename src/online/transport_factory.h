#pragma once
// How the networking client makes its links; the program installs its backend (ENet) at
// the start of each session. Without one, connecting fails with a timeout.
#include "online/net_transport.h"

namespace gravelon {

void InstallTransportFactory(TransportFactory factory);

}  // namespace gravelon

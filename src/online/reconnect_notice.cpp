/*
 * Compares the client's state with the notice each frame and calls SetActive only on a difference.
 */
#include "online/reconnect_notice.h"

#include "online/network_client.h"

namespace gravelon {

void ReconnectNotice::OnFrame() {
  if (!notice) return;
  const bool reconnecting = NetworkClient::Get().state() == ClientState::Reconnecting;
  if (notice->active() != reconnecting) notice->SetActive(reconnecting);
}

}  // namespace gravelon

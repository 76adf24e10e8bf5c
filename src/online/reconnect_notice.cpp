#include "online/reconnect_notice.h"

#include "online/network_client.h"

namespace gravelon {

void ReconnectNotice::Update() {
  if (!notice) return;
  const bool reconnecting = NetworkClient::Get().state() == ClientState::Reconnecting;
  if (notice->activeSelf() != reconnecting) notice->SetActive(reconnecting);
}

}  // namespace gravelon

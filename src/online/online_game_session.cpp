#include "online/online_game_session.h"

#include <utility>

#include "engine/session_resets.h"
#include "online/network_client.h"

namespace gravelon {
namespace {

std::string& LostGameCause() {
  static std::string cause;
  static const bool reset =
      engine::SessionResets::Add("LostGameCause", [] { LostGameCause().clear(); });
  (void)reset;
  return cause;
}

}  // namespace

void OnOnlineDisconnected(const engine::Lifetime& owner, std::function<void()> handler) {
  NetworkClient::Get().disconnected.AddListener(
      owner, [handler = std::move(handler)](protocol::DisconnectCause cause) {
        if (cause != protocol::DisconnectCause::kClientLeft)
          LostGameCause() = std::string(protocol::DisconnectCauseName(cause));
        handler();
      });
}

std::string TakeLostGameCause() { return std::exchange(LostGameCause(), std::string()); }

std::string LocalPlayerName() {
  NetworkClient& client = NetworkClient::Get();
  if (const RoomPlayer* me = client.Player(client.localActor()))
    if (auto it = me->properties.find("PlayerName"); it != me->properties.end())
      if (const auto* text = std::get_if<std::string>(&it->second); text && !text->empty())
        return *text;
  return client.nickName;
}

void LeaveRoomAndDisconnect() {
  NetworkClient& client = NetworkClient::Get();
  client.LeaveRoom(false);
  client.Disconnect();
}

}  // namespace gravelon

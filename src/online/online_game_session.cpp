/*
 * Gives the game scene three plain calls over the one networking client. The disconnect listener
 * is bound to the caller's lifetime, the name is read from the local player's room properties, and
 * leaving runs in two steps.
 */
#include "online/online_game_session.h"

#include "core/game_notification.h"
#include "online/network_client.h"

namespace gravelon {

void OnOnlineDisconnected(const engine::Lifetime& owner, std::function<void()> handler) {
  NetworkClient::Get().disconnected.AddListener(
      owner, [handler = std::move(handler)](protocol::DisconnectCause cause) {
        // A leave the player asked for shows no notice, but the handler below still runs for it.
        if (cause != protocol::DisconnectCause::kClientLeft)
          GameNotification::ShowInNextScene(
              NotificationMode::warning, "SORRY",
              "Connection Error: " + std::string(protocol::DisconnectCauseName(cause)));
        handler();
      });
}

std::string LocalPlayerName() {
  NetworkClient& client = NetworkClient::Get();
  // A missing player, a missing key, a value that is not text and an empty text all fall through
  // to the nickname.
  if (const RoomPlayer* me = client.Player(client.localActor()))
    if (auto it = me->properties.find("PlayerName"); it != me->properties.end())
      if (const auto* text = std::get_if<std::string>(&it->second); text && !text->empty())
        return *text;
  return client.nickName;
}

void LeaveRoomAndDisconnect() {
  NetworkClient& client = NetworkClient::Get();
  // The room is left while the connection is still there to carry the request.
  client.LeaveRoom(false);
  client.Disconnect();
}

}  // namespace gravelon

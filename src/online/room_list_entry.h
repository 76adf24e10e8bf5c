#pragma once
// One row of the lobby's room list: name, weather, players, ping, the lock, and either
// the join button or FULL/RUNNING. The lobby rebuilds the rows at each room-list event,
// so the row hands every join to the lobby, which remembers the room rather than the row.
#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/sequence.h"
#include "engine/ui/graphic.h"
#include "online/room_info.h"

namespace gravelon {

class RoomListEntry : public engine::Component {
 public:
  engine::Text* RoomNameText = nullptr;
  engine::Text* WeatherText = nullptr;
  engine::Text* PlayersText = nullptr;
  engine::Text* PingText = nullptr;
  engine::Entity* JoinButton = nullptr;
  engine::Entity* FullText = nullptr;  // has a Text
  engine::Entity* locked = nullptr;
  engine::Entity* JoinRoomButton = nullptr;  // kept for the scene; not used

  void Initialize(const std::string& name, std::uint8_t currentPlayers, std::uint8_t maxPlayers);
  void GetInfo(const RoomInfo* info);
  // The row's join button.
  void JoinRoom();
  const RoomInfo& info() const { return cacheInfo; }
  const std::string& name() const { return roomName; }

 private:
  RoomInfo cacheInfo;
  std::string roomName;
};

}  // namespace gravelon

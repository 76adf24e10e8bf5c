#pragma once
// A room as the lobby lists it: what the room service says of it, with the properties
// it lists (a locked room's "" property holds a marker, never the password).
#include <cstdint>
#include <string>

#include "platform/network/player_properties.h"

namespace gravelon {

struct RoomInfo {
  std::string Name;
  int PlayerCount = 0;
  int MaxPlayers = 0;
  bool IsOpen = true;
  bool IsVisible = true;
  bool RemovedFromList = false;
  platform::network::PlayerProperties CustomProperties;
};

// The five weather names of a room's "Sunny" property, by the weather index.
inline constexpr const char* kRoomWeatherNames[] = {"SUNNY", "EVENING", "NIGHT", "RAIN", "SNOW"};
// The index of a weather name; -1 for anything else.
int RoomWeatherIndex(const std::string& name);
// The room's weather index from its "Sunny" property; -1 when it has none of the five.
int RoomWeatherIndex(const RoomInfo& room);
// The room's "" property marks it as locked (also when the property is missing).
bool RoomIsLocked(const RoomInfo& room);

}  // namespace gravelon

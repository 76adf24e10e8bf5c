/*
 * Reads a listed room's weather and lock out of its custom properties, giving a fixed answer when
 * a property is missing.
 */
#include "online/room_info.h"

namespace gravelon {

int RoomWeatherIndex(const std::string& name) {
  for (int i = 0; i < 5; ++i)
    if (name == kRoomWeatherNames[i]) return i;
  return -1;
}

int RoomWeatherIndex(const RoomInfo& room) {
  const std::string* weather = room.CustomProperties.Get<std::string>("Sunny");
  return weather ? RoomWeatherIndex(*weather) : -1;
}

bool RoomIsLocked(const RoomInfo& room) {
  // A room is unlocked only if the property is present and its text is empty.
  const std::string* lock = room.CustomProperties.Get<std::string>("");
  return !lock || !lock->empty();
}

}  // namespace gravelon

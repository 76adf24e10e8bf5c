#pragma once
#include <cstdint>

namespace gravelon {

// The kinds of dialog; the values are fixed (they only grow at the end).
enum class NotificationMode : std::int32_t {
  buyVehicle = 0,
  exit = 1,
  warning = 2,
  error = 3,
  clearVehicle = 4,
  inputText = 5,
  saveVehcile = 6,
  buyTuning = 7,
  saveSkin = 8,
  clearData = 9,
  roomName = 10,
  roomPassword = 11,
  addRoomPassword = 12,
};

inline constexpr int kNotificationModeCount = 13;

}  // namespace gravelon

#pragma once
// The online lobby. This is its outline as the dialogs use it; the lobby and rooms
// fill it in.
#include <string>

#include "engine/object.h"

namespace gravelon {

class OnlineLobby : public engine::Component {
 public:
  static inline OnlineLobby* manage = nullptr;

  std::string roomName, roomPassword, addRoomPassword, currentaddRoomPassword;

  void Awake() override { manage = this; }
  void OnDestroy() override {
    if (manage == this) manage = nullptr;
  }

  virtual void UpdateRoomName(const std::string& name) { roomName = name; }
  virtual void UpdateRoomPassword(const std::string& password) { roomPassword = password; }
  virtual void UpdateAddRoomPassword(const std::string& password) { addRoomPassword = password; }
};

}  // namespace gravelon

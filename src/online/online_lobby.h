#pragma once
// The online lobby. This is its outline as the garage and the dialogs use it; the lobby
// and rooms fill it in.
#include <string>

#include "engine/object.h"
#include "engine/session_resets.h"

namespace gravelon {

class OnlineLobby : public engine::Component {
 public:
  static inline OnlineLobby* manage = nullptr;
  static inline const bool manageReset_ =
      engine::SessionResets::Add("OnlineLobby::manage", [] { manage = nullptr; });

  std::string roomName, roomPassword, addRoomPassword, currentaddRoomPassword;

  void Awake() override { manage = this; }
  void OnDestroy() override {
    if (manage == this) manage = nullptr;
  }

  // Whether the networking client is connected (false while it never connected).
  static bool ClientConnected() { return manage && manage->connected_; }

  virtual void UpdateRoomName(const std::string& name) { roomName = name; }
  virtual void UpdateRoomPassword(const std::string& password) { roomPassword = password; }
  virtual void UpdateAddRoomPassword(const std::string& password) { addRoomPassword = password; }

 protected:
  bool connected_ = false;
};

}  // namespace gravelon

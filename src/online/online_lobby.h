#pragma once
// The online lobby. This is its outline as the garage and the dialogs use it; the lobby
// and rooms fill it in.
#include <string>

#include "core/dialog_actions.h"
#include "engine/object.h"
#include "engine/session_resets.h"

namespace gravelon {

class OnlineLobby : public engine::Component {
 public:
  static inline OnlineLobby* manage = nullptr;
  static inline const bool manageReset_ =
      engine::SessionResets::Add("OnlineLobby::manage", [] { manage = nullptr; });

  std::string roomName, roomPassword, addRoomPassword, currentaddRoomPassword;

  void Awake() override {
    manage = this;
    dialogActions_ = {
        .updateRoomName = [this](const std::string& name) { UpdateRoomName(name); },
        .updateRoomPassword = [this](const std::string& password) { UpdateRoomPassword(password); },
        .expectedAddRoomPassword = [this] { return currentaddRoomPassword; },
        .updateAddRoomPassword =
            [this](const std::string& password) { UpdateAddRoomPassword(password); },
    };
    DialogActions::lobby = &dialogActions_;
  }
  void OnDestroy() override {
    if (manage == this) manage = nullptr;
    if (DialogActions::lobby == &dialogActions_) DialogActions::lobby = nullptr;
  }

  // Whether the networking client is connected (false while it never connected).
  static bool ClientConnected() { return manage && manage->connected_; }

  virtual void UpdateRoomName(const std::string& name) { roomName = name; }
  virtual void UpdateRoomPassword(const std::string& password) { roomPassword = password; }
  virtual void UpdateAddRoomPassword(const std::string& password) { addRoomPassword = password; }

 protected:
  bool connected_ = false;

 private:
  LobbyDialogActions dialogActions_;
};

}  // namespace gravelon

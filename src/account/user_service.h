#pragma once
// The player's account in the garage. This is its outline as the garage and the dialogs
// use it; the account flows fill it in.
#include <string>

#include "core/dialog_actions.h"
#include "engine/object.h"
#include "engine/session_resets.h"
#include "engine/ui/graphic.h"

namespace gravelon {

class UserService : public engine::Component {
 public:
  static inline UserService* manage = nullptr;
  static inline const bool manageReset_ =
      engine::SessionResets::Add("UserService::manage", [] { manage = nullptr; });

  struct ProfileWidgets {
    engine::Text* coins = nullptr;   // "$ " + the balance, written by the garage
    engine::Text* events = nullptr;  // events completed, written by the garage
  };
  struct Panels {
    ProfileWidgets profile;
  } panels;
  bool UserSigned = false;

  void Awake() override {
    manage = this;
    dialogActions_ = {
        .signOut = [this] { SignOut(); },
        .updateDisplayName = [this](const std::string& n) { UpdateProfileDisplayname(n); }};
    DialogActions::account = &dialogActions_;
  }
  void OnDestroy() override {
    if (manage == this) manage = nullptr;
    if (DialogActions::account == &dialogActions_) DialogActions::account = nullptr;
  }

  virtual void SignOut() {}
  // Signs out of the authentication service and keeps its stored credentials.
  virtual void SignOutOfService() {}
  // Uploads the profile when it is cloud-backed and the device is online.
  virtual void SaveGameData() {}
  virtual void UpdateProfileDisplayname(const std::string& /*name*/) {}

 private:
  AccountDialogActions dialogActions_;
};

}  // namespace gravelon

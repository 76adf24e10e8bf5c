#pragma once
// The player's account in the garage. This is its outline as the dialogs use it; the
// account flows fill it in.
#include <string>

#include "engine/object.h"

namespace gravelon {

class UserService : public engine::Component {
 public:
  static inline UserService* manage = nullptr;

  void Awake() override { manage = this; }
  void OnDestroy() override {
    if (manage == this) manage = nullptr;
  }

  virtual void SignOut() {}
  virtual void UpdateProfileDisplayname(const std::string& /*name*/) {}
};

}  // namespace gravelon

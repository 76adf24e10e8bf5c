#pragma once
// The shared paint resources of a scene: matcap pairs and pattern textures, which
// every vehicle's body and rim paint refer to by index. Read-only once created.
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/session_resets.h"
#include "engine/texture.h"

namespace gravelon {

struct Matcaps {
  std::shared_ptr<engine::Texture2D> matCap;    // the lit-sphere image shading the paint
  std::shared_ptr<engine::Cubemap> refCubemap;  // the environment the paint reflects
};

class VehcileComponents : public engine::Component {
 public:
  static inline VehcileComponents* manage = nullptr;
  static inline const bool manageReset_ =
      engine::SessionResets::Add("VehcileComponents::manage", [] { manage = nullptr; });

  std::vector<Matcaps> vehiclePaint;
  std::vector<std::shared_ptr<engine::Texture2D>> patterns;

  void OnCreated() override { manage = this; }
  void OnDestroyed() override {
    if (manage == this) manage = nullptr;
  }
};

}  // namespace gravelon

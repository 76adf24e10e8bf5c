#pragma once
// The loading overlay with a title and a message, shown while a flow works. It hides
// itself 20 seconds after the last ShowLoading at the latest.
#include <string>

#include "engine/object.h"
#include "engine/session_resets.h"
#include "engine/ui/graphic.h"

namespace gravelon {

class GameLoading : public engine::Component {
 public:
  struct LoadingPanel {
    engine::Entity* panel = nullptr;
    engine::Text* title = nullptr;
    engine::Text* massage = nullptr;
  };

  static inline GameLoading* manage = nullptr;
  static inline const bool manageReset_ =
      engine::SessionResets::Add("GameLoading::manage", [] { manage = nullptr; });

  LoadingPanel loadingPanel;
  float loadingTimer = 0;

  void ShowLoading(const std::string& titleText, const std::string& massageText);
  void HideLoading();

  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;
};

}  // namespace gravelon

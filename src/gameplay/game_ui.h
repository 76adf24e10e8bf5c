#pragma once
// The game scene's menu layer: the HUD (speed, gear, RPM, nitrous, score, events), the
// pause menu, and the way out (restart or garage) that banks this visit's score into the
// stored coins exactly once, behind a loading panel with a bar. Closing the game from
// here banks the visit too. Lives as long as the game scene.
#include <cstdint>
#include <memory>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/template.h"
#include "engine/ui/graphic.h"

namespace gravelon {

class GameUI : public engine::Component {
 public:
  struct PanelEffects {
    const engine::Template* fadeOut = nullptr;
    engine::Entity* loadingPanel = nullptr;
    engine::Image* loadingBar = nullptr;
    engine::Text* loadingText = nullptr;
  };
  // What the HUD shows; any may be absent.
  struct Hud {
    engine::Text* speed = nullptr;
    engine::Text* speedUnit = nullptr;
    engine::Text* gear = nullptr;
    engine::Image* rpm = nullptr;      // fill: engine speed of its range
    engine::Image* nitrous = nullptr;  // fill: the bottle
    engine::Text* score = nullptr;
    engine::Text* events = nullptr;
  };

  static inline GameUI* manage = nullptr;
  static constexpr int kGarageScene = 1, kGameScene = 2;
  static constexpr float kLeaveWait = 1.5f;  // s of game time before the load starts

  engine::Entity* CanvasRoot = nullptr;
  PanelEffects panelEffects;
  Hud hud;
  bool gamePuased = false;
  engine::Entity* gameUIRect = nullptr;
  engine::Entity* puaseUIRect = nullptr;
  engine::Entity* chatRoomUI = nullptr;
  engine::Entity* chatRoomInputUI = nullptr;
  engine::Component* blurEffect = nullptr;
  bool returningGame = false;
  std::shared_ptr<engine::SceneLoad> sceneLoadingOperation;
  int loadLevel = 0;
  std::int32_t playerCoins = 0;
  std::int32_t playerEvents = 0;

  void saveCoin(std::int32_t value, std::int32_t events);
  void PuaseGame();
  void ResumeGame();
  void RestartGame();
  void ReturnGarage();
  void ReturnGame();
  void ReturnMainMenu();
  void FadeOutImage();
  engine::Sequence LoadLevelGame(float waitTime);
  engine::Sequence LoadLevelAsync();
  // Whether this visit's score has gone into the coins already.
  bool banked() const { return banked_; }

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnAppQuit() override;
  void OnDestroyed() override;

 private:
  void Leave(int level);
  void ShowPauseMenu();
  void Bank();
  void UpdateHud();
  bool banked_ = false;
};

}  // namespace gravelon

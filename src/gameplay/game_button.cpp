/*
 * Hides dashboard buttons that do not suit the current mode and passes clicks on to the game's UI
 * or its events. Without a GameUI a press does nothing, even for the checkpoint reset, which goes
 * to GameEvents.
 */
#include "gameplay/game_button.h"

#include "gameplay/game_play_manager.h"
#include "gameplay/game_ui.h"

namespace gravelon {

void GameButton::OnFirstFrame() {
  // No manager counts as offline, so the chat buttons hide and restart stays.
  const bool online = GamePlayManager::manage && GamePlayManager::manage->OnlineMode;
  const bool chat = type == ButtonType::Chat || type == ButtonType::Friends;
  if ((chat && !online) || (type == ButtonType::Restart && online)) {
    entity().SetActive(false);
  }
}

void GameButton::Press() {
  GameUI* ui = GameUI::manage;
  if (!ui) return;
  switch (type) {
    case ButtonType::Puase: ui->PuaseGame(); break;
    case ButtonType::Resume: ui->ResumeGame(); break;
    case ButtonType::Garage: ui->ReturnGarage(); break;
    case ButtonType::Restart: ui->RestartGame(); break;
    case ButtonType::ResetCheckpoint:
      if (GameEvents::manage) GameEvents::manage->ResetCurrentChackPoint();
      break;
    case ButtonType::Chat:
    case ButtonType::Friends:
      // The two types share one object: Chat shows the input, Friends hides it.
      if (ui->chatRoomInputUI) ui->chatRoomInputUI->SetActive(type == ButtonType::Chat);
      break;
  }
}

}  // namespace gravelon

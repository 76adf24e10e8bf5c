// Coins: every change of the balance, the rewards of the coins panel, and the start of
// an offline game.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "account/user_service.h"
#include "core/coins.h"
#include "core/device_store.h"
#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/audio/audio.h"
#include "engine/log.h"
#include "garage/ads_initializer.h"
#include "garage/main_menu.h"
#include "settings/game_config.h"

namespace gravelon {

void MainMenu::saveCoin(int value) {
  StartSequence(animateCoinsText(playerCoins, value));
  playerCoins = AddCoins(playerCoins, value);
  ProfileStore::WriteInt("PlayerCoins", playerCoins);
  ProfileStore::FlushInBackground();
  ShowPriceColor();
  if (UserService::manage) UserService::manage->SaveGameData();
}

// Counts toward the balance saveCoin stores, AddCoins(coin, value), so a change that
// saturates counts only what was added and the last step shows the stored balance. The
// steps are worked out in 64 bits and held between the two ends: a float step near
// INT_MAX rounds past it, which as an int would wrap.
engine::Sequence MainMenu::animateCoinsText(int coin, int value) {
  const std::int64_t from = coin, to = AddCoins(coin, value);
  const float part = static_cast<float>(to - from) / 20.0f;
  for (int i = 0; i < 20; ++i) {
    const auto step = static_cast<std::int64_t>(std::trunc(part * static_cast<float>(i + 1)));
    const int shown =
        static_cast<int>(std::clamp(from + step, std::min(from, to), std::max(from, to)));
    if (panels.profile.playerInfo.coins)
      panels.profile.playerInfo.coins->text = std::to_string(shown);
    if (UserService::manage && UserService::manage->panels.profile.coins)
      UserService::manage->panels.profile.coins->text = "$ " + std::to_string(shown);
    co_await engine::WaitRealtime(0.05f);
  }
}

void MainMenu::GetFreeCoins() { saveCoin(10000); }

void MainMenu::ClickAdsButton() {
  if (adsInitializer)
    adsInitializer->ShowRewardAdAd();
  else
    engine::log::Warning("ClickAdsButton: no advertisement controller in this scene");
}

// Opens the link every time; pays 2000 the first time only, for this profile.
void MainMenu::PayOnce(const char* key, engine::Text* caption, const std::string& link) {
  engine::App::OpenLink(link);
  if (ProfileStore::HasValue(key)) return;
  if (caption) {
    caption->text = "RECEIVED !";
    caption->color = {0, 1, 0, 1};
  }
  ProfileStore::WriteBool(key, true);
  saveCoin(2000);
}

void MainMenu::ClickRateButton() {
  PayOnce("CoinRate", panels.coins.coinButtons.textRate,
          "market://details?id=" + panels.coins.packageName);
}

void MainMenu::ClickInstaButton() {
  PayOnce("CoinInstagram", panels.coins.coinButtons.textInstagram,
          "instagram://user?username=" + GameConfig::Get().instagramUserName);
}

void MainMenu::ClickYoutubeButton() {
  PayOnce("CoinYoutube", panels.coins.coinButtons.textYoutube, GameConfig::Get().youtubeChannelURL);
}

void MainMenu::SetWheaterType(int current) { currentWeather = current; }

void MainMenu::StartGame() {
  if (startingGame) return;
  engine::AudioMixer::Get("vehicle").SetFloat("volume", -80.0f);
  DeviceStore::WriteInt("CurrentGameWeather", currentWeather);
  FadeOutImage();
  if (panelEffects.loadingPanel) panelEffects.loadingPanel->SetActive(true);
  StartSequence(LoadLevelGame(1.5f));
  startingGame = true;
  DeviceStore::WriteBool("StartingGameOnline", false);
}

engine::Sequence MainMenu::LoadLevelGame(float waitTime) {
  co_await engine::WaitSeconds(waitTime);
  StartSequence(LoadLevelAsync());
}

engine::Sequence MainMenu::LoadLevelAsync() {
  co_await engine::WaitSeconds(0.4f);
  co_await LoadSceneHeld(2, &sceneLoadingOperation);
}

}  // namespace gravelon

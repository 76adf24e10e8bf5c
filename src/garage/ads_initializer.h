#pragma once
// The game's one contact with the advertising service: initialises it, keeps a rewarded
// and a video ad loaded, pays 2000 coins for a rewarded ad watched to the end, and in
// the main menu shows one video ad by itself 10 s after the first video load. One per
// scene that shows ads.
#include <string>

#include "engine/object.h"
#include "engine/sequence.h"
#include "platform/ads/ad_service.h"
#include "settings/game_config.h"

namespace gravelon {

class AdsInitializer : public engine::Component,
                       public platform::ads::InitializationListener,
                       public platform::ads::LoadListener,
                       public platform::ads::ShowListener {
 public:
  std::string _androidGameId = GameConfig::Get().adsGameId;
  std::string _iOSGameId;  // kept for the other mobile platform; unused here
  bool _testMode = GameConfig::Get().adsTestMode;
  bool ShowingVideoAdAd = false;
  std::string _gameId;
  std::string adRewardUnitId = "reward";
  std::string adVideoUnitId = "video";

  void InitializeAds();
  void LoadRewardAd();
  void LoadVideoAd();
  // The coins panel's rewarded ad.
  void ShowRewardAdAd();
  // A video ad: after a won challenge, and once by itself in the main menu.
  void ShowVideoAdAd();
  engine::Sequence ShowVideoAds();

  void OnInitializationComplete() override;
  void OnInitializationFailed(platform::ads::InitializationError error,
                              const std::string& message) override;
  void OnAdLoaded(const std::string& unitId) override;
  void OnAdFailedToLoad(const std::string& unitId, platform::ads::LoadError error,
                        const std::string& message) override;
  void OnShowFailure(const std::string& unitId, platform::ads::ShowError error,
                     const std::string& message) override;
  void OnShowStart(const std::string& unitId) override;
  void OnShowClick(const std::string& unitId) override;
  void OnShowComplete(const std::string& unitId, platform::ads::CompletionState state) override;

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void LoadAds();
  // The automatic video is waiting its 10 s: a second video load meanwhile must not
  // queue a second one.
  bool videoAdScheduled_ = false;
};

}  // namespace gravelon

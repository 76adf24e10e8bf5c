/*
 * Drives the ad service through its listener callbacks. Initialising leads to the loads, either
 * from the completion callback or, when the service was already up, from the first frame. A loaded
 * video ad can start the delayed automatic show, and a completed rewarded ad pays the coins.
 * Failures are only logged; nothing here tries again.
 */
#include "garage/ads_initializer.h"

#include "engine/log.h"
#include "garage/main_menu.h"

namespace gravelon {

namespace ads = platform::ads;

void AdsInitializer::OnCreated() { InitializeAds(); }

void AdsInitializer::OnFirstFrame() {
  // A previous scene already initialised the service: no completion will come.
  if (ads::Service().isInitialized()) LoadAds();
}

void AdsInitializer::InitializeAds() {
  // Set even when the service is already running and Initialize is skipped.
  _gameId = _androidGameId;
  auto& service = ads::Service();
  if (!service.isInitialized() && service.isSupported())
    service.Initialize(_gameId, _testMode, this);
}

void AdsInitializer::LoadAds() {
  // The rewarded ad is offered by the main menu's coins panel only.
  if (MainMenu::manage) LoadRewardAd();
  LoadVideoAd();
}

void AdsInitializer::LoadRewardAd() { ads::Service().Load(adRewardUnitId, this); }
void AdsInitializer::LoadVideoAd() { ads::Service().Load(adVideoUnitId, this); }

void AdsInitializer::ShowRewardAdAd() {
  // The loaded ad is shown first, then the next one is requested, so that another can be ready for
  // the next press.
  ads::Service().Show(adRewardUnitId, this);
  LoadRewardAd();
}

void AdsInitializer::ShowVideoAdAd() {
  ads::Service().Show(adVideoUnitId, this);
  // Set before the reload below: otherwise the load it requests would pass the test in OnAdLoaded
  // and schedule another automatic video.
  ShowingVideoAdAd = true;
  LoadVideoAd();
}

engine::Sequence AdsInitializer::ShowVideoAds() {
  co_await engine::WaitSeconds(10);
  // The wait is over; from here ShowingVideoAdAd, set by the call below, keeps later loads from
  // scheduling again.
  videoAdScheduled_ = false;
  ShowVideoAdAd();
}

void AdsInitializer::OnInitializationComplete() {
  engine::log::Info("ads initialization complete");
  LoadAds();
}

void AdsInitializer::OnInitializationFailed(ads::InitializationError error,
                                            const std::string& message) {
  engine::log::Warning("ads initialization failed: {} - {}", ads::ToString(error), message);
}

void AdsInitializer::OnAdLoaded(const std::string& unitId) {
  // Outside the main menu a loaded video just stays ready for an explicit ShowVideoAdAd.
  if (unitId == adVideoUnitId && MainMenu::manage && !ShowingVideoAdAd && !videoAdScheduled_) {
    videoAdScheduled_ = true;
    StartSequence(ShowVideoAds());
  }
}

void AdsInitializer::OnAdFailedToLoad(const std::string& unitId, ads::LoadError error,
                                      const std::string& message) {
  engine::log::Warning("error loading ad unit {}: {} - {}", unitId, ads::ToString(error), message);
}

void AdsInitializer::OnShowFailure(const std::string& unitId, ads::ShowError error,
                                   const std::string& message) {
  engine::log::Warning("error showing ad unit {}: {} - {}", unitId, ads::ToString(error), message);
}

void AdsInitializer::OnShowStart(const std::string&) {}
void AdsInitializer::OnShowClick(const std::string&) {}

void AdsInitializer::OnShowComplete(const std::string& unitId, ads::CompletionState state) {
  // Video ads end here too, as does a rewarded ad that finished in any state other than Completed;
  // neither pays.
  if (unitId != adRewardUnitId || state != ads::CompletionState::Completed) return;
  // The menu holds the coin balance, and its scene may have gone while the ad was playing.
  if (!MainMenu::manage) {
    engine::log::Warning("rewarded ad completed outside the main menu: no coins to pay");
    return;
  }
  MainMenu::manage->saveCoin(2000);
}

}  // namespace gravelon

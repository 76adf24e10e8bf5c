#include "garage/ads_initializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/store_test_support.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/object_path.h"
#include "engine/scene.h"
#include "engine/ui/selectable.h"
#include "garage/main_menu.h"
#include "platform/ads/embedded_ad_provider.h"

namespace {

namespace ads = platform::ads;
using gravelon::AdsInitializer;

// A bare garage controller: what the ads pay shows in its balance above the 30000 it
// starts with.
class CoinCounter : public gravelon::MainMenu {
 public:
  int paid() const { return playerCoins - 30000; }
};

// A scene's ads controller as the scenes have it; the ads show in the provider's plain
// overlay (the game's look of it is the content's).
AdsInitializer& AddAdsInitializer(engine::Scene& scene) {
  return scene.CreateRoot("AdsInitializer").Add<AdsInitializer>();
}

// Scene 1 is a main menu with its ads, scene 2 a game scene with ads and no main menu.
class AdsInitializerTest : public gravelon::store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    gravelon::ProfileStore::OpenByFileRule();  // the garage reads and pays into the profile
    engine::MainThread::RunPending();
    engine::log::ClearCapture();
    provider = &ads::UseEmbeddedProvider({.initializeFrames = 2, .loadFrames = 3, .adSeconds = 1});
    engine::Scenes::Register(0, "Empty", [](engine::Scene&) {});
    engine::Scenes::Register(1, "Garage", [this](engine::Scene& scene) {
      menu = &scene.CreateRoot("MainMenu").Add<CoinCounter>();
      adsInitializer = &AddAdsInitializer(scene);
    });
    engine::Scenes::Register(2, "Game", [this](engine::Scene& scene) {
      menu = nullptr;
      adsInitializer = &AddAdsInitializer(scene);
    });
  }
  void TearDown() override {
    ads::SetService(nullptr);
    StoreTest::TearDown();
  }
  void Go(int scene) {
    engine::Scenes::Load(scene);
    engine.Tick(0.1f);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i) engine.Tick(0.1f);
  }
  bool AdShowing() { return engine::FindByPath("AdOverlay") != nullptr; }
  void Skip() { engine::FindByPath("AdOverlay/Skip")->Get<engine::Button>()->Press(); }

  engine::Engine engine;
  ads::EmbeddedAdProvider* provider = nullptr;
  CoinCounter* menu = nullptr;
  AdsInitializer* adsInitializer = nullptr;
};

TEST_F(AdsInitializerTest, InTheMainMenuBothUnitsLoadAndOneVideoShowsTenSecondsAfterTheFirstLoad) {
  engine.Boot(1);
  EXPECT_EQ(adsInitializer->adRewardUnitId, "reward");
  EXPECT_EQ(adsInitializer->adVideoUnitId, "video");
  EXPECT_EQ(adsInitializer->_gameId, adsInitializer->_androidGameId);
  EXPECT_EQ(adsInitializer->_androidGameId, gravelon::GameConfig::Get().adsGameId);
  EXPECT_EQ(adsInitializer->_testMode, gravelon::GameConfig::Get().adsTestMode);
  Seconds(0.5f);  // initialised after 2 frames, loaded 3 frames later
  EXPECT_TRUE(provider->isLoaded("reward"));
  EXPECT_TRUE(provider->isLoaded("video"));
  // Two more video loads inside the 10 s still give one automatic video.
  adsInitializer->LoadVideoAd();
  adsInitializer->LoadVideoAd();
  Seconds(9.7f);
  EXPECT_FALSE(AdShowing());
  Seconds(0.5f);
  EXPECT_TRUE(AdShowing());
  EXPECT_TRUE(adsInitializer->ShowingVideoAdAd);
  Seconds(1.5f);
  EXPECT_FALSE(AdShowing());
  EXPECT_TRUE(provider->isLoaded("video"));  // loaded again after the show, and not shown
  Seconds(30);
  EXPECT_FALSE(AdShowing());
  EXPECT_EQ(menu->paid(), 0);  // a video pays nothing
  EXPECT_FALSE(engine::log::Contains("already showing"));
}

TEST_F(AdsInitializerTest, ARewardedAdPays2000WhenWatchedToTheEndAndNothingOtherwise) {
  engine.Boot(1);
  adsInitializer->ShowingVideoAdAd = true;  // keep the automatic video out of the way
  Seconds(0.5f);
  adsInitializer->ShowRewardAdAd();
  Seconds(1.5f);
  EXPECT_EQ(menu->paid(), 2000);
  EXPECT_TRUE(provider->isLoaded("reward"));  // loaded again for the next press

  adsInitializer->ShowRewardAdAd();
  Seconds(0.2f);
  Skip();
  Seconds(0.2f);
  EXPECT_EQ(menu->paid(), 2000);
  adsInitializer->OnShowComplete("reward", ads::CompletionState::Unknown);
  adsInitializer->OnShowComplete("video", ads::CompletionState::Completed);
  EXPECT_EQ(menu->paid(), 2000);
  adsInitializer->OnShowComplete("reward", ads::CompletionState::Completed);
  EXPECT_EQ(menu->paid(), 4000);

  // Failing to show just pays nothing.
  provider->faults().show["reward"] = ads::ShowError::InternalError;
  adsInitializer->ShowRewardAdAd();
  Seconds(1.5f);
  EXPECT_EQ(menu->paid(), 4000);
  EXPECT_TRUE(engine::log::Contains("error showing ad unit reward: internal error"));
}

TEST_F(AdsInitializerTest, WithoutTheMainMenuOnlyTheVideoLoadsAndShowsOnlyOnRequest) {
  engine.Boot(2);
  Seconds(15);
  EXPECT_FALSE(provider->isLoaded("reward"));
  EXPECT_TRUE(provider->isLoaded("video"));
  EXPECT_FALSE(AdShowing());
  adsInitializer->ShowVideoAdAd();
  Seconds(0.2f);
  EXPECT_TRUE(AdShowing());
}

TEST_F(AdsInitializerTest, AServiceInitialisedByAnEarlierSceneLoadsOnTheFirstFrame) {
  engine.Boot(2);
  Seconds(1);
  ASSERT_TRUE(provider->isInitialized());
  Go(1);
  Seconds(0.5f);
  EXPECT_TRUE(provider->isLoaded("reward"));
  Seconds(10);
  EXPECT_TRUE(AdShowing());
}

TEST_F(AdsInitializerTest, FailuresAreOnlyLogged) {
  provider->faults().initialization = ads::InitializationError::InternalError;
  engine.Boot(1);
  Seconds(1);
  EXPECT_TRUE(engine::log::Contains("ads initialization failed: internal error"));
  adsInitializer->ShowRewardAdAd();
  Seconds(0.2f);
  EXPECT_TRUE(engine::log::Contains("error showing ad unit reward: not initialized"));
  EXPECT_TRUE(engine::log::Contains("error loading ad unit reward: not initialized"));
  EXPECT_EQ(menu->paid(), 0);

  // A device without ads never initialises and never asks for an ad.
  provider = &ads::UseEmbeddedProvider({.supported = false});
  engine::log::ClearCapture();
  Go(1);
  Seconds(12);
  EXPECT_FALSE(provider->isInitialized());
  EXPECT_FALSE(engine::log::Contains("ads initialization failed"));
  EXPECT_FALSE(AdShowing());
}

}  // namespace

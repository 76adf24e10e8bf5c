/*
 * Plays the game scene headless, frame by frame, and checks spawning, traffic, banking of scores,
 * pausing and weather. Settings and balances go into the stores before the scene is entered,
 * because the scene takes them up as it starts. A test then runs a number of frames, calls the UI
 * as a button would, and reads the result from the managers, the stores or the file on disk.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <glm/geometric.hpp>

#include "content/city/city_materials.h"
#include "core/atomic_file.h"
#include "core/device_store.h"
#include "core/profile_store.h"
#include "core/store_file.h"
#include "engine/game_clock.h"
#include "engine/object_path.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "gameplay/game_events.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/game_ui.h"
#include "gameplay/player_camera.h"
#include "gameplay/weather_manager.h"
#include "runner/session.h"
#include "support/headless_game.h"
#include "support/profile_on_disk.h"
#include "vehicles/vehicle_list.h"

namespace {

namespace fs = std::filesystem;
using gravelon::GameEvents;
using gravelon::GamePlayManager;
using gravelon::ProfileStore;

// The real game headless, entered straight into the game scene.
class GameSceneTest : public gravelon::testing::HeadlessGameTest {
 protected:
  // A frame is 1/50 s, so the frame counts below turn into time: 10 frames are 0.2 s and 50 are a
  // second.
  GameSceneTest() : HeadlessGameTest("gravelon-game", 1.0f / 50) {}
  // Leaves the scene loaded but just 0.04 s old, before the vehicle has spawned. Tests that need
  // the vehicle or a running visit add frames of their own.
  void EnterGame() {
    engine::Scenes::Load(2);
    Frames(2);
  }
  // Looked up anew on each call, and null until the vehicle has spawned.
  engine::Entity* Player() { return engine::FindByPath("PlayerVehicle"); }
};

TEST_F(GameSceneTest, TheVehicleAppearsAfterAFifthOfASecondAtASpawnPointAndIsHandedOver) {
  EnterGame();
  EXPECT_EQ(Player(), nullptr) << "spawned before its 0.2 s";
  // With the two frames of EnterGame this makes 0.24 s, just past the spawn delay.
  Frames(10);
  engine::Entity* player = Player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->tag, "Player");
  GamePlayManager& manager = *GamePlayManager::manage;
  ASSERT_NE(manager.InstantiatePoint, nullptr);
  // The vehicle may have moved a little since it appeared, so its place is compared with a
  // tolerance.
  EXPECT_LT(glm::distance(player->transform().position(), manager.InstantiatePoint->position()),
            0.3f);
  EXPECT_EQ(manager.InstantiatePoints.size(), 4u);
  EXPECT_EQ(manager.InstantiatePointsOnline.size(), 15u);
  ASSERT_TRUE(GameEvents::manage->CurrentVehicle);
  // The events, the minimap and the camera must all have been given this same entity.
  EXPECT_EQ(&GameEvents::manage->CurrentVehicle->entity(), player);
  EXPECT_EQ(manager.minimap->target.get(), player);
  EXPECT_EQ(gravelon::PlayerCamera::manage->target(), player);
  EXPECT_TRUE(GameEvents::manage->CurrentVehicle->canControl);
}

TEST_F(GameSceneTest, AStoredVehicleOutsideTheOwnedListDrivesTheFirstOwnedOne) {
  ProfileStore::WriteInt("currentVehicle_", 42);
  EnterGame();
  Frames(12);
  ASSERT_NE(Player(), nullptr);
  // The stored choice is kept as it is; the fallback shows only in the vehicle that was built.
  EXPECT_EQ(GamePlayManager::manage->currentVehicle, 42);
  auto* list = gravelon::VehicleList::manage;
  ASSERT_FALSE(list->myVehicles.empty());
  EXPECT_EQ(GamePlayManager::manage->InstantiatedVehicle->ID, list->myVehicles.front()->ID);
}

TEST_F(GameSceneTest, TrafficOffMeansNoOverlayAndNoTrafficScene) {
  ProfileStore::WriteBool("SettingTrafficSystem", false);
  EnterGame();
  // Three seconds, longer than the 2.4 s within which the next test finds the traffic scene
  // loaded. A scene that came late would still be caught.
  Frames(150);
  for (engine::Scene* s : engine::Scenes::Loaded()) EXPECT_NE(s->name(), "TrafficSystem");
  EXPECT_FALSE(engine::FindByPath("Canvas/Loading/LoadingOverlay")->activeInTree());
  EXPECT_NE(Player(), nullptr);
}

TEST_F(GameSceneTest, TrafficOnShowsTheOverlayUntilTheTrafficSceneStarts) {
  EnterGame();
  Frames(60);  // 1.2 s: the overlay is up, the traffic scene not yet asked for
  EXPECT_TRUE(engine::FindByPath("Canvas/Loading/LoadingOverlay")->activeInTree());
  Frames(60);
  bool loaded = false;
  for (engine::Scene* s : engine::Scenes::Loaded()) loaded |= s->name() == "TrafficSystem";
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(engine::FindByPath("Canvas/Loading/LoadingOverlay")->activeInTree());
}

// This visit earned 1234 in components while the free-roam sum is stale at 50.
void Earn(GameEvents& events) {
  // The components add up to 900 + 334 + 0 = 1234. Banking must use them and not the stale 50:
  // from 5000 coins that gives 6234, not 5050.
  events.cameraScore = 900;
  events.freeScore = 334;
  events.eventScore = 0;
  events.mainScoreAmount = 50;
  events.mainEventsAmount = 2;
}

TEST_F(GameSceneTest, LeavingBanksTheCurrentScoreOnceWhateverIsPressedMeanwhile) {
  ProfileStore::WriteInt("PlayerCoins", 5000);
  EnterGame();
  Frames(15);
  Earn(*GameEvents::manage);
  gravelon::GameUI& ui = *gravelon::GameUI::manage;
  // The first press decides and banks; the later ones must neither bank again nor change where the
  // leave goes.
  ui.ReturnGarage();
  ui.RestartGame();
  ui.ReturnGarage();
  ui.PuaseGame();  // ignored while leaving: it would stop the leave's clock
  EXPECT_EQ(engine::GameClock::speed(), 1);
  // Read without running a frame, so the coins must be banked in the call itself and not when the
  // scene changes.
  EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 0), 6234);
  EXPECT_EQ(ProfileStore::ReadInt("PlayerEvents", 0), 2);
  // Four seconds let the leave finish. Scene 1 is the garage of the first press, and the balance
  // must not have grown again on the way.
  Frames(200);
  EXPECT_EQ(engine::Scenes::Active()->buildIndex(), 1);
  EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 0), 6234);
}

TEST_F(GameSceneTest, QuittingFromTheGameBanksTheVisitOnceToo) {
  ProfileStore::WriteInt("PlayerCoins", 5000);
  EnterGame();
  Frames(15);
  Earn(*GameEvents::manage);
  // No leave was begun here, so quitting has to do the banking itself.
  session->Quit();
  EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 0), 6234);
}

TEST_F(GameSceneTest, AQuitWhileLeavingDoesNotBankAgain) {
  ProfileStore::WriteInt("PlayerCoins", 5000);
  EnterGame();
  Frames(15);
  Earn(*GameEvents::manage);
  // This has already banked the visit when Quit follows in the same frame.
  gravelon::GameUI::manage->RestartGame();
  session->Quit();
  EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 0), 6234);
}

// A player who is not signed in: nothing but the game's own save points writes the file.
TEST_F(GameSceneTest, TheBankedVisitAndAPauseReachTheFileWithoutAQuit) {
  ProfileStore::WriteInt("PlayerCoins", 5000);
  EnterGame();
  Frames(15);
  ProfileStore::WriteBool("SettingShowFPS", true);  // a change made before the pause
  gravelon::GameUI& ui = *gravelon::GameUI::manage;
  ui.PuaseGame();
  // The frame gives the save a chance to start, and the wait then lets it end. Reading the file
  // earlier would race the writer.
  Frames(1);
  ProfileStore::WaitForPendingWrite();
  // Compares the whole store, so the setting changed just before the pause must be in the file
  // too.
  EXPECT_TRUE(gravelon::SameStore(gravelon::testing::ProfileOnDisk(), ProfileStore::Values()))
      << "paused";
  // Pausing stopped the clock, so it is set going again before the leave.
  ui.ResumeGame();
  Earn(*GameEvents::manage);
  ui.ReturnGarage();
  Frames(1);
  ProfileStore::WaitForPendingWrite();
  const gravelon::StoreMap disk = gravelon::testing::ProfileOnDisk();
  // Checked first because at() throws on a missing key.
  ASSERT_TRUE(disk.contains("PlayerCoins") && disk.contains("PlayerEvents"));
  EXPECT_EQ(std::get<std::int32_t>(disk.at("PlayerCoins")), 6234);
  EXPECT_EQ(std::get<std::int32_t>(disk.at("PlayerEvents")), 2);
}

TEST_F(GameSceneTest, BankingNearTheIntLimitSaturatesInsteadOfWrapping) {
  struct Case {
    std::int32_t coins, events, earned, won, expectedCoins, expectedEvents;
  };
  // The first sum, 2147483600 + 201, is 154 above the largest int and must stop at INT_MAX. The
  // second does the same for both counters. In the third the -5 counts as 0, giving 201 and not
  // 196.
  const Case cases[] = {
      {2147483600, 0, 201, 0, INT_MAX, 0},
      {INT_MAX, INT_MAX - 1, 5000, 3, INT_MAX, INT_MAX},
      {-5, 0, 201, 1, 201, 1},  // a balance an old overflow stored negative counts as none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    // Each turn writes its own balance before entering, so no case builds on the one before.
    ProfileStore::WriteInt("PlayerCoins", c.coins);
    ProfileStore::WriteInt("PlayerEvents", c.events);
    EnterGame();
    Frames(15);
    GameEvents& events = *GameEvents::manage;
    events.freeScore = c.earned;
    events.mainEventsAmount = c.won;
    gravelon::GameUI::manage->ReturnGarage();
    EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 0), c.expectedCoins);
    EXPECT_EQ(ProfileStore::ReadInt("PlayerEvents", 0), c.expectedEvents);
  }
}

TEST_F(GameSceneTest, PausingOfflineStopsTimeAndResumeRestoresIt) {
  EnterGame();
  Frames(15);
  gravelon::GameUI& ui = *gravelon::GameUI::manage;
  // Pausing sets the clock's speed to 0 and turns on the blur; resuming must undo both along with
  // the flag.
  ui.PuaseGame();
  EXPECT_TRUE(ui.gamePuased);
  EXPECT_EQ(engine::GameClock::speed(), 0);
  EXPECT_TRUE(ui.blurEffect->enabled());
  ui.ResumeGame();
  EXPECT_EQ(engine::GameClock::speed(), 1);
  EXPECT_FALSE(ui.blurEffect->enabled());
  EXPECT_FALSE(ui.gamePuased);
}

TEST_F(GameSceneTest, TheStoredWeatherDressesTheCityAndItsLights) {
  // `stored` is what the device store holds and `applied` the preset that must result. They differ
  // only for 7, which falls back to 0.
  struct Case {
    int stored, applied;
    bool lights, wet, clearSky;
  };
  // 7 is no preset: the day applies (with a warning).
  const Case cases[] = {{0, 0, false, false, true}, {1, 1, false, false, true},
                        {2, 2, true, false, false}, {3, 3, true, true, false},
                        {4, 4, true, false, false}, {7, 0, false, false, true}};
  for (const Case& c : cases) {
    gravelon::DeviceStore::WriteInt("CurrentGameWeather", c.stored);
    EnterGame();
    // Enough for the vehicle to spawn, as its headlights are checked at the end of the turn.
    Frames(12);
    auto* weather = gravelon::WeatherManager::manage;
    ASSERT_NE(weather, nullptr);
    EXPECT_EQ(weather->currentWeather, c.applied) << c.stored;
    EXPECT_EQ(engine::SceneLighting::skybox, weather->weathers[c.applied].skyboxe) << c.stored;
    // One row stands for the street lights; they and the vehicle's low beams must follow the same
    // column.
    EXPECT_EQ(engine::FindByPath("City/StreetLights/Row4/Lights")->active(), c.lights) << c.stored;
    EXPECT_EQ(engine::FindByPath("Weather/Rain")->active(), c.applied == 3) << c.stored;
    EXPECT_EQ(engine::FindByPath("Weather/Snow")->active(), c.applied == 4) << c.stored;
    // The sun casts shadows, full under a clear sky and softer under the moon or clouds.
    const engine::Light* sun = engine::SceneLighting::sun.get();
    ASSERT_NE(sun, nullptr);
    EXPECT_TRUE(sun->shadows);
    // Full strength must go with a clear sky and with nothing else, so the comparison works in
    // both directions.
    EXPECT_EQ(sun->shadowStrength == 1, c.clearSky) << c.stored;
    EXPECT_GT(sun->shadowStrength, 0) << c.stored;
    const auto asphalt = content::city::CityMaterial("Asphalt");
    // Rain alone makes the asphalt wet. The snow case comes right after it, so the keywords and
    // the value must also be taken back when the weather changes.
    EXPECT_EQ(asphalt->IsKeywordEnabled("REFLECTION"), c.wet) << c.stored;
    EXPECT_EQ(asphalt->IsKeywordEnabled("SPECULAR"), c.wet) << c.stored;
    EXPECT_EQ(asphalt->GetFloat("_Reflection"), c.wet ? 1 : 0) << c.stored;
    auto* lamps = GameEvents::manage->CurrentVehicle.get();
    ASSERT_NE(lamps, nullptr);
    EXPECT_EQ(lamps->lowBeamHeadLightsOn(), c.lights) << c.stored;
  }
}

}  // namespace

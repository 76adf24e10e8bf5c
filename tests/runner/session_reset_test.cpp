// A new game session starts clean whatever the last one left: the stores, the services,
// the settings of the layers above the engine and every controller's `manage`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "account/user_service.h"
#include "core/device_store.h"
#include "core/game_loading.h"
#include "core/game_notification.h"
#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/main_thread.h"
#include "engine/object.h"
#include "engine/render/renderer.h"
#include "engine/session_resets.h"
#include "garage/main_menu.h"
#include "online/online_lobby.h"
#include "platform/ads/ad_service.h"
#include "platform/vehicle/controller_settings.h"
#include "runner/session.h"
#include "settings/game_settings.h"
#include "vehicles/account_hooks.h"
#include "vehicles/vehcile_components.h"
#include "vehicles/vehicle_list.h"
#include "vehicles/vehicle_sounds.h"

namespace {

namespace fs = std::filesystem;
using engine::SessionResets;

// An ads service that a test installs; the session must not keep it.
class InstalledAds : public platform::ads::AdService {
 public:
  // None of these calls does anything or answers its listener. The tests recognise this service by
  // its type, through dynamic_cast.
  void Initialize(const std::string&, bool, platform::ads::InitializationListener*) override {}
  bool isInitialized() const override { return true; }
  bool isSupported() const override { return true; }
  void Load(const std::string&, platform::ads::LoadListener*) override {}
  void Show(const std::string&, platform::ads::ShowListener*) override {}
};

// The state under test is static and outlives a test, so the fixture begins a new session both
// before and after each one.
class SessionResetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gravelon-session-reset-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    NewSession();
  }
  // As runner::Session begins one, on the test's data folder.
  void NewSession() {
    SessionResets::BeginSession();
    engine::App::SetDataFolder(dir);
  }
  void TearDown() override {
    // Runs while `holders` still owns its objects, as members are destroyed after TearDown. The
    // `manage` pointers are thus reset before the components they point to are freed.
    SessionResets::BeginSession();
    fs::remove_all(dir);
  }

  // A controller's `manage` set as if one were alive: a component on an object that never
  // went live, so nothing of it runs.
  template <class T>
  std::function<void()> Publish() {
    // Nothing is created until the returned function is called, so building the table of cases
    // leaves every `manage` untouched. The reference stays valid when `holders` grows, because the
    // vector moves the owning pointers and not the objects.
    return [this] {
      auto& holder = *holders.emplace_back(engine::Entity::Create("Holder"));
      T::manage = &holder.Add<T>();
    };
  }
  template <class T>
  static std::function<bool()> Unpublished() {
    return [] { return T::manage == nullptr; };
  }

  fs::path dir;
  // Keeps the published components alive through the checks, so a null `manage` after a new
  // session comes from the reset and not from a component being destroyed.
  std::vector<std::unique_ptr<engine::Entity>> holders;
};

// `dirty` changes one piece of state, and `atDefault` tells whether it is back to what a new
// session should find. It must be false after `dirty` and true after the reset.
struct StateCase {
  const char* name;
  std::function<void()> dirty;
  std::function<bool()> atDefault;
};

// Only state listed here is checked, so a new static setting or `manage` pointer needs a case of
// its own.
TEST_F(SessionResetTest, ANewSessionFindsEveryPieceOfGameStateAtItsDefault) {
  const StateCase cases[] = {
      {"profile store",
       [] {
         gravelon::ProfileStore::Open("user.bin");
         gravelon::ProfileStore::WriteInt("Coins", 999);  // never flushed
       },
       [] { return !gravelon::ProfileStore::IsOpen(); }},
      {"device store",
       [this] {
         // With the file gone the value is left in memory only. It must still be found right after
         // this, and no longer once a new session has begun; were the file kept, the value could
         // come back from disk and hide a working reset.
         gravelon::DeviceStore::WriteBool("CloudDataLoaded", true);
         fs::remove(dir / gravelon::DeviceStore::kFileName);  // the next session reads the disk
       },
       [] { return !gravelon::DeviceStore::HasValue("CloudDataLoaded"); }},
      {"controller settings",
       [] {
         platform::ControllerSettings::Get().units = 1;
         platform::ControllerSettings::SetBehavior(2);
       },
       [] {
         // All three must be back at their defaults, while a single changed one is enough for the
         // check before the reset.
         auto& s = platform::ControllerSettings::Get();
         return s.units == 0 && !s.overrideBehavior && s.behaviorSelectedIndex == 0;
       }},
      {"account hooks",
       [] {
         gravelon::AccountHooks::cloudSave = [] {};
         gravelon::AccountHooks::displayName = [] { return std::string("Rider"); };
       },
       [] {
         // The name hook is checked through its effect: with no hook set, the plate text is
         // "GUEST".
         return !gravelon::AccountHooks::cloudSave &&
                gravelon::AccountHooks::PlateDefault() == "GUEST";
       }},
      {"ads service", [] { platform::ads::SetService(std::make_unique<InstalledAds>()); },
       [] { return dynamic_cast<InstalledAds*>(&platform::ads::Service()) == nullptr; }},
      {"garage vehicle count", [] { gravelon::MainMenu::myVehcileCount = 7; },
       [] { return gravelon::MainMenu::myVehcileCount == 0; }},
      {"MainMenu::manage", Publish<gravelon::MainMenu>(), Unpublished<gravelon::MainMenu>()},
      {"UserService::manage", Publish<gravelon::UserService>(),
       Unpublished<gravelon::UserService>()},
      {"OnlineLobby::manage", Publish<gravelon::OnlineLobby>(),
       Unpublished<gravelon::OnlineLobby>()},
      {"GameSettings::manage", Publish<gravelon::GameSettings>(),
       Unpublished<gravelon::GameSettings>()},
      {"GameLoading::manage", Publish<gravelon::GameLoading>(),
       Unpublished<gravelon::GameLoading>()},
      {"GameNotification::manage", Publish<gravelon::GameNotification>(),
       Unpublished<gravelon::GameNotification>()},
      {"VehicleList::manage", Publish<gravelon::VehicleList>(),
       Unpublished<gravelon::VehicleList>()},
      {"VehcileComponents::manage", Publish<gravelon::VehcileComponents>(),
       Unpublished<gravelon::VehcileComponents>()},
      {"VehicleSounds::manage", Publish<gravelon::VehicleSounds>(),
       Unpublished<gravelon::VehicleSounds>()},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.dirty();
    // Without this check, a `dirty` that changed nothing would let the case pass even if its state
    // were never reset.
    EXPECT_FALSE(c.atDefault()) << "the case does not dirty its state";
    // Also clears what this case left behind, so the next one starts from defaults.
    NewSession();
    EXPECT_TRUE(c.atDefault());
  }
}

// What runner::Session used to reset by hand, and what it forgot, through the game's
// own start.
TEST_F(SessionResetTest, TheGamesSessionStartsCleanAndNeverRunsTheLastSessionsWork) {
  // Captured by reference in the posted work, so it is declared before the session and outlives
  // it.
  bool lateReplyRan = false;
  engine::MainThread::Post([&lateReplyRan] { lateReplyRan = true; });
  // All of this is set before the session is constructed, as if an earlier one had left it;
  // constructing the session is what has to clear it.
  gravelon::AccountHooks::cloudSave = [] {};
  engine::Display::fullScreen = true;
  platform::ads::SetService(std::make_unique<InstalledAds>());

  runner::Session session(runner::SessionOptions{dir, 1, true});
  // One frame gives leftover work a chance to run; without it the flag would say little about
  // whether the queue was emptied.
  session.Tick(1.0f / 60);
  EXPECT_FALSE(lateReplyRan);
  EXPECT_FALSE(gravelon::AccountHooks::cloudSave);
  EXPECT_FALSE(engine::Display::fullScreen);
  // The cast gives null for a service of another type, so this holds whichever service took the
  // place of the installed one.
  EXPECT_EQ(dynamic_cast<InstalledAds*>(&platform::ads::Service()), nullptr);
  EXPECT_EQ(engine::App::dataFolder(), dir);
}

}  // namespace

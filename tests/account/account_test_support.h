#pragma once
// The game as a player runs it, on one or more devices (data folders), against a real
// gravelond started in this process on 127.0.0.1 port 0 (server/test_server.h). Frames
// follow the wall clock while a request is in flight, so the flows' timeouts count real
// time then (support/run_until.h).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "account/account_client.h"
#include "account/account_credentials.h"
#include "account/account_server.h"
#include "account/user_service.h"
#include "core/game_notification.h"
#include "core/notification_ui.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "runner/session.h"
#include "server/test_server.h"
#include "support/last_dialog.h"
#include "support/run_until.h"

namespace gravelon::account_test {

namespace fs = std::filesystem;

class AccountGameTest : public server::testing::ServerFixture {
 protected:
  void TearDown() override {
    session_.reset();
    ServerFixture::TearDown();
    std::error_code ec;
    for (const auto& device : devices_) fs::remove_all(device, ec);
  }

  std::string ServerUrl() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }

  // A new run of the game on device `name` (its own data folder), booted into the garage.
  void StartDevice(const std::string& name) {
    session_.reset();
    const fs::path folder = dataDir_.string() + "-device-" + name;
    if (std::find(devices_.begin(), devices_.end(), folder) == devices_.end()) {
      fs::remove_all(folder);
      devices_.push_back(folder);
    }
    device_ = folder;
    session_ = std::make_unique<runner::Session>(runner::SessionOptions{
        .dataDir = folder, .seed = 1, .headless = true, .server = ServerUrl()});
    Frames(2);
    engine::Scenes::Load(1);
    Frames(2);
  }

  // The garage's account service, as the player finds it on opening the PROFILE panel.
  UserService& AddUserService() {
    EXPECT_NE(UserService::manage, nullptr) << "the garage has an account service";
    UserService::manage->CheckCachedUserAsync();
    return *UserService::manage;
  }

  // Signs in anonymously from the sign-in panel and waits for the first load's restart:
  // the garage comes back with the account's cloud profile.
  UserService& SignInAndLoad(UserService& service) {
    EXPECT_TRUE(RunUntil([&] { return service.panels.signin.panel->active(); }));
    service.SignInWithAnonymously();
    return AfterRestart();
  }

  // Waits for the restart into the boot scene, then opens the garage with a new service.
  UserService& AfterRestart() {
    EXPECT_TRUE(RunUntil([] { return engine::Scenes::Active()->buildIndex() == 0; }));
    Frames(2);
    engine::Scenes::Load(1);
    Frames(2);
    return AddUserService();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) session_->Tick(1.0f / 60);
  }

  // Frames until `done` holds (support/run_until.h); false after `seconds` of game time.
  bool RunUntil(const std::function<bool()>& done, float seconds = 10) {
    return gravelon::testing::RunUntil(*session_, done, seconds);
  }

  // Runs frames until `task` ends; its result as co_await gives it.
  template <class T>
  engine::TaskResult<T> Await(engine::Task<T> task) {
    EXPECT_TRUE(RunUntil([&] { return task.ready(); })) << "the call never ended";
    return task.operator co_await().await_resume();
  }

  // "title: message" of the newest dialog, or empty.
  static std::string LastDialog() { return gravelon::testing::LastDialog(); }

  // The newest of the account's own dialogs (path entry, cloud choice) still open, or null.
  static AccountDialog* LastAccountDialog() {
    if (!GameNotification::manage) return nullptr;
    auto dialogs = GameNotification::manage->entity().FindAllInChildren<AccountDialog>();
    return dialogs.empty() ? nullptr : dialogs.back();
  }
  // "title: message [confirm | other]" of that dialog, or empty.
  static std::string LastAccountDialogText() {
    const AccountDialog* d = LastAccountDialog();
    if (!d) return {};
    auto caption = [](const engine::Button* b) {
      const auto* text = b ? b->entity().FindInChildren<engine::Text>() : nullptr;
      return text ? text->text : std::string();
    };
    return d->title->text + ": " + d->massage->text + " [" + caption(d->confirm) + " | " +
           caption(d->other) + "]";
  }

  AccountSecrets Secrets() const {
    return AccountCredentials(device_ / AccountCredentials::kFileName).Load();
  }

  std::unique_ptr<runner::Session> session_;
  fs::path device_;
  std::vector<fs::path> devices_;
};

}  // namespace gravelon::account_test

#pragma once
// A headless game on a fresh data folder with its embedded server (accounts and rooms on
// 127.0.0.1, any free ports), signed in anonymously, plus protocol clients that play the
// other players over the same room service. Frames follow the wall clock while the game
// waits on the network (support/run_until.h).
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "account/account_server.h"
#include "account/user_service.h"
#include "core/game_notification.h"
#include "core/notification_ui.h"
#include "engine/scene.h"
#include "gameplay/game_play_manager.h"
#include "garage/main_menu.h"
#include "online/network_client.h"
#include "online/online_lobby.h"
#include "online/room_chat.h"
#include "online/room_endpoint.h"
#include "runner/session.h"
#include "server/rooms/protocol_client.h"
#include "support/last_dialog.h"
#include "support/run_until.h"

namespace gravelon::online_test {

namespace fs = std::filesystem;

class OnlineGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dataDir_ = fs::temp_directory_path() / ("gravelon-online-" + std::to_string(random()));
    runner::SessionOptions options = Options();
    options.dataDir = dataDir_;
    session_ = std::make_unique<runner::Session>(options);
    Frames(2);
    AccountClient* accounts = AccountServer::Client();
    ASSERT_NE(accounts, nullptr);
    auto task = accounts->SignInAnonymously();
    ASSERT_TRUE(RunUntil([&] { return task.ready(); }));
    ASSERT_TRUE(task.TakeResult().ok());
  }
  void TearDown() override {
    others_.clear();
    session_.reset();
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }

  // The session this test plays in: headless, seed 1, on its own data folder.
  virtual runner::SessionOptions Options() const { return {.seed = 1, .headless = true}; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) session_->Tick(1.0f / 60);
  }

  // Frames until `done` holds (support/run_until.h); false after `seconds` of game time.
  bool RunUntil(const std::function<bool()>& done, float seconds = 5) {
    return gravelon::testing::RunUntil(*session_, done, seconds);
  }

  // The game's client, connected and welcomed.
  NetworkClient& Connected() {
    NetworkClient& client = NetworkClient::Get();
    EXPECT_TRUE(client.ConnectUsingSettings());
    EXPECT_TRUE(RunUntil([&] { return client.IsConnectedAndReady(); }))
        << ClientStateName(client.state());
    return client;
  }

  // Another player: a new anonymous account on the same server, welcomed by the rooms.
  server::rooms::ProtocolClient& OtherPlayer(const std::string& device) {
    const std::string url = AccountServer::ClientUrl();
    httplib::Client http(url);
    const std::string credential = "device-credential-of-" + device + "-0123456789abcdef";
    auto in =
        http.Post("/v1/sign-in/anonymous", nlohmann::json{{"deviceCredential", credential}}.dump(),
                  "application/json");
    EXPECT_TRUE(in && in->status == 200) << (in ? in->body : "no answer");
    const auto token = nlohmann::json::parse(in->body).value("sessionToken", "");
    auto ticket = http.Post("/v1/rooms/ticket", {{"Authorization", "Bearer " + token}}, "{}",
                            "application/json");
    EXPECT_TRUE(ticket && ticket->status == 200);
    const auto json = nlohmann::json::parse(ticket->body);
    auto& other = *others_.emplace_back(std::make_unique<server::rooms::ProtocolClient>());
    const RoomEndpoint endpoint = RoomEndpointFor("us", json.value("roomPort", 0));
    EXPECT_TRUE(other.Connect(endpoint.host, endpoint.port));
    EXPECT_TRUE(other.Hello(json.value("ticket", "")));
    return other;
  }

  // The garage with its online lobby, the player signed in as `name`.
  OnlineLobby& OpenGarage(const std::string& name = "Rider12") {
    // The account's display name is what the room service names the player.
    if (!name.empty()) {
      auto renamed = AccountServer::Client()->UpdateDisplayName(name);
      EXPECT_TRUE(RunUntil([&] { return renamed.ready(); }));
    }
    engine::Scenes::Load(1);
    Frames(2);
    EXPECT_NE(UserService::manage, nullptr);
    UserService::manage->UserSigned = true;
    UserService::manage->UserplayerName = name;
    EXPECT_NE(OnlineLobby::manage, nullptr);
    // The player opens the ONLINE panel.
    MainMenu::manage->ActiveCurrentPanel(Panels::race);
    Frames(1);
    return *OnlineLobby::manage;
  }

  // Creates the room "Rain" from the lobby and waits for the local vehicle in the game.
  VehicleProperties& PlayInNewRoom() {
    OnlineLobby& lobby = OpenGarage();
    lobby.ConnectOnlineNetwork();
    EXPECT_TRUE(RunUntil([] { return NetworkClient::Get().InLobby(); }));
    lobby.UpdateRoomName("Rain");
    lobby.panels.settings.wheater->set_value(3);
    lobby.CreateRoom();
    EXPECT_TRUE(RunUntil(
        [] { return GamePlayManager::manage && GamePlayManager::manage->InstantiatedVehicle; },
        10));
    return *GamePlayManager::manage->InstantiatedVehicle;
  }
  static std::string ChatText() {
    // The whole transcript: the label shows only the newest lines its panel has room for.
    return RoomChat::manage ? RoomChat::manage->Transcript(RoomChat::kMaxLines) : "";
  }

  // "title: message" of the newest dialog, or empty.
  static std::string LastDialog() { return gravelon::testing::LastDialog(); }
  static std::vector<std::string> OpenDialogs() { return gravelon::testing::OpenDialogs(); }
  // Types `text` into the newest dialog and accepts it as the room password dialog does.
  static void AnswerPasswordDialog(const std::string& text) {
    auto dialogs = GameNotification::manage->entity().FindAllInChildren<NotificationUI>();
    ASSERT_FALSE(dialogs.empty());
    NotificationUI* ui = dialogs.back();
    ui->input->SubmitText(text);
    ui->AcceptInputAddRoomPassword(ui->input);
  }

  fs::path dataDir_;
  std::unique_ptr<runner::Session> session_;
  std::vector<std::unique_ptr<server::rooms::ProtocolClient>> others_;
};

}  // namespace gravelon::online_test

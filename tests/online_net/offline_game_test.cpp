// An offline game started while the garage's lobby connection is up: that connection is
// not the game's, so its end leaves the game where it is.
#include "gameplay/game_play_manager.h"
#include "gameplay/game_ui.h"
#include "online_net/online_test_support.h"
#include "runner/embedded_server/embedded_server.h"

namespace gravelon::online_test {
namespace {

TEST_F(OnlineGameTest, AnOfflineGameStaysWhenTheLobbysConnectionDrops) {
  OnlineLobby& lobby = OpenGarage();
  lobby.ConnectOnlineNetwork();
  ASSERT_TRUE(RunUntil([] { return NetworkClient::Get().InLobby(); }));
  MainMenu::manage->StartGame();
  ASSERT_TRUE(RunUntil(
      [] { return GamePlayManager::manage && GamePlayManager::manage->InstantiatedVehicle; }, 10));
  ASSERT_FALSE(GamePlayManager::manage->OnlineMode);
  ASSERT_EQ(NetworkClient::Get().state(), ClientState::Connected) << "the lobby's, still up";

  AccountServer::Configure({});
  runner::EmbeddedServer::Stop();
  ASSERT_TRUE(
      RunUntil([] { return NetworkClient::Get().state() == ClientState::Disconnected; }, 5));
  Frames(5);
  ASSERT_NE(GameUI::manage, nullptr);
  EXPECT_FALSE(GameUI::manage->returningGame) << "not sent back to the garage";
  EXPECT_EQ(engine::Scenes::Active()->buildIndex(), 2);
  EXPECT_NE(GamePlayManager::manage->InstantiatedVehicle, nullptr);
}

}  // namespace
}  // namespace gravelon::online_test

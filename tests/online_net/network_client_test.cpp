// The game's networking client against the room service its embedded server hosts: the
// connection's states and causes, the lobby, a room shared with another player, and
// events that arrive on the main thread.
#include <thread>

#include "online_net/online_test_support.h"
#include "runner/embedded_server/embedded_server.h"

namespace gravelon::online_test {
namespace {

using protocol::DisconnectCause;

// These cases run the one shared client against a live service, so nearly every step has the same
// shape: add listeners, make the request, then run the game until a state or event shows. The
// second player is no game client; it sends raw protocol messages, and what it receives is
// compared with what the client reports. The URL case at the end needs neither connection nor
// fixture.
TEST_F(OnlineGameTest, ConnectingGoesThroughItsStatesAndEntersTheLobby) {
  NetworkClient& client = NetworkClient::Get();
  EXPECT_EQ(client.state(), ClientState::PeerCreated);
  int connectedEvents = 0, lobbyEvents = 0;
  // A default id stands for no thread, so the comparison below also fails if the listener never
  // ran.
  std::thread::id eventThread;
  client.connectedToMaster.AddListener([&] {
    ++connectedEvents;
    eventThread = std::this_thread::get_id();
  });
  client.joinedLobby.AddListener([&] { ++lobbyEvents; });

  ASSERT_TRUE(client.ConnectUsingSettings());
  // Checked before anything else runs: the call itself moves the state, not a later frame.
  EXPECT_EQ(client.state(), ClientState::Connecting);
  EXPECT_FALSE(client.ConnectUsingSettings()) << "a second connect while one is under way";
  ASSERT_TRUE(RunUntil([&] { return client.IsConnectedAndReady(); }));
  // Still one event, so the refused second connect did not start another attempt.
  EXPECT_EQ(connectedEvents, 1);
  EXPECT_EQ(eventThread, std::this_thread::get_id()) << "events arrive on the main thread";
  EXPECT_FALSE(client.serverInstance().empty());

  client.JoinLobby();
  ASSERT_TRUE(RunUntil([&] { return client.InLobby(); }));
  EXPECT_EQ(lobbyEvents, 1);
}

TEST_F(OnlineGameTest, TheConnectionOutlivesSceneLoads) {
  NetworkClient& client = Connected();
  engine::Scenes::Load(1);
  Frames(3);
  // Compared first and with an assert, so that the reference is not used if the load replaced the
  // client.
  ASSERT_EQ(NetworkClient::manage, &client);
  EXPECT_TRUE(client.IsConnectedAndReady());
}

TEST_F(OnlineGameTest, ARoomIsSharedWithAnotherPlayerWhoseCallsCarryTheServersSender) {
  NetworkClient& client = Connected();
  // The creator hears both events, created and joined, once each.
  int created = 0, joined = 0;
  client.createdRoom.AddListener([&] { ++created; });
  client.joinedRoom.AddListener([&] { ++joined; });
  client.CreateRoom(
      {.name = "Rain",
       .maxPlayers = 5,
       .properties = {{"FreeStyle", std::string("FreeStyle")}, {"Sunny", std::string("RAIN")}},
       .listedKeys = {"FreeStyle", "Sunny"}});
  ASSERT_TRUE(RunUntil([&] { return client.InRoom(); }));
  EXPECT_EQ(created, 1);
  EXPECT_EQ(joined, 1);
  EXPECT_EQ(client.room()->name, "Rain");
  EXPECT_EQ(client.room()->players.size(), 1u);

  auto& other = OtherPlayer("b");
  other.Send(protocol::JoinLobby{});
  // The predicate passes over updates with an empty list and waits for one that holds a room.
  auto listed =
      other.WaitFor<protocol::RoomListUpdate>(2000, [](const auto& u) { return !u.rooms.empty(); });
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->rooms[0].name, "Rain");
  // The other player is only in the lobby at this point, so the creator alone is counted.
  EXPECT_EQ(listed->rooms[0].playerCount, 1);
  EXPECT_EQ(listed->rooms[0].maxPlayers, 5);

  std::vector<std::string> entered, left;
  // Added after the client's own join, so the single entry awaited below is the other player's.
  client.playerEntered.AddListener([&](const RoomPlayer& p) { entered.push_back(p.nickname); });
  client.playerLeft.AddListener([&](const RoomPlayer& p) { left.push_back(p.nickname); });
  other.Send(protocol::JoinRoom{.name = "Rain"});
  auto otherJoined = other.WaitFor<protocol::RoomJoined>(2000);
  ASSERT_TRUE(otherJoined);
  ASSERT_TRUE(RunUntil([&] { return entered.size() == 1; }));
  EXPECT_EQ(entered[0], "Player");

  // Zero means that no call has arrived yet; the wait below relies on actor numbers never being 0.
  std::int32_t sender = 0;
  client.remoteCall.AddListener(
      [&](std::int32_t actor, const std::string&, const auto&) { sender = actor; });
  other.Send(protocol::RemoteCall{.method = "SendChat", .arguments = {std::string("hi")}});
  ASSERT_TRUE(RunUntil([&] { return sender != 0; }));
  // The message sent above names no sender. The number must match the one the service gave the
  // other player on joining.
  EXPECT_EQ(sender, otherJoined->localActor);
  // Resolving the sender while it is in the room gives the null check after its departure a
  // meaning.
  ASSERT_NE(client.Player(sender), nullptr);

  other.Send(protocol::LeaveRoom{});
  ASSERT_TRUE(RunUntil([&] { return left.size() == 1; }));
  EXPECT_EQ(client.Player(sender), nullptr) << "a player who left no longer resolves";
}

TEST_F(OnlineGameTest, DisconnectingPassesThroughDisconnectingAndNamesTheCause) {
  NetworkClient& client = Connected();
  std::vector<DisconnectCause> causes;
  client.disconnected.AddListener([&](DisconnectCause cause) { causes.push_back(cause); });
  client.Disconnect();
  // Disconnect() only begins the closing; Disconnected follows while the game runs on, which is
  // why the next line waits.
  EXPECT_EQ(client.state(), ClientState::Disconnecting);
  ASSERT_TRUE(RunUntil([&] { return client.state() == ClientState::Disconnected; }));
  // Exactly one cause per connection, and the assert also guards the index below.
  ASSERT_EQ(causes.size(), 1u);
  EXPECT_EQ(protocol::DisconnectCauseName(causes[0]), "ClientLeft");
  // And again: a new connection after the old one ended.
  EXPECT_TRUE(client.ConnectUsingSettings());
  EXPECT_TRUE(RunUntil([&] { return client.IsConnectedAndReady(); }));
}

TEST_F(OnlineGameTest, AStoppedServerEndsTheConnectionAsAShutdown) {
  NetworkClient& client = Connected();
  // Joining first gives the last check something to lose: the lobby must be left along with the
  // connection.
  client.JoinLobby();
  ASSERT_TRUE(RunUntil([&] { return client.InLobby(); }));
  std::vector<DisconnectCause> causes;
  client.disconnected.AddListener([&](DisconnectCause cause) { causes.push_back(cause); });
  // The accounts client goes first, so the server need not wait out its kept-alive link.
  AccountServer::Configure({});
  runner::EmbeddedServer::Stop();
  // Waiting for the event rather than the state means the check below finds the client already
  // Disconnected once listeners have been told.
  ASSERT_TRUE(RunUntil([&] { return !causes.empty(); }));
  EXPECT_EQ(protocol::DisconnectCauseName(causes[0]), "ServerShutdown");
  EXPECT_EQ(client.state(), ClientState::Disconnected);
  EXPECT_FALSE(client.InLobby());
}

// Scheme, port and path are dropped, and a bracketed IPv6 host loses its brackets but keeps its
// colons, so cutting at the first colon would not do. An empty URL gives an empty host.
TEST(RoomEndpointTest, TheHostComesFromTheServersUrl) {
  const struct {
    const char* url;
    const char* host;
  } cases[] = {
      {"http://127.0.0.1:47110", "127.0.0.1"},
      {"https://rooms.example.org", "rooms.example.org"},
      {"https://[::1]:443/x", "::1"},
      {"https://a.example/v1", "a.example"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HostOfUrl(c.url), c.host) << c.url;
}

}  // namespace
}  // namespace gravelon::online_test

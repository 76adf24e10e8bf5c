// Rooms: creating, joining with each failure code, leaving, the host, the scene, the
// lobby's room list deltas and the chat relay.
#include "protocol/codec.h"
#include "protocol/error_codes.h"
#include "rooms/room_fixture.h"

namespace rooms_test {
namespace {

using namespace protocol;
using server::rooms::ProtocolClient;

// Settings for a room whose three properties are all named in `listedKeys`, which is what shows
// them to the lobby. The password travels as the property with the empty key. A `maxPlayers` of 0
// leaves the size unset, and `Create` fills in the name.
CreateRoom Listed(std::int32_t maxPlayers = 0, std::string password = "") {
  return CreateRoom{.maxPlayers = maxPlayers,
                    .properties = {{"FreeStyle", std::string("FreeStyle")},
                                   {"Sunny", std::string("RAIN")},
                                   {"", std::move(password)}},
                    .listedKeys = {"FreeStyle", "Sunny", ""}};
}

// Checks both sides of a join: the joiner's answer describes the room and everyone in it, the
// creator first, while the creator hears of the joiner in a separate message. The actor number
// must be the same in both.
TEST_F(RoomServiceTest, TheCreatorHostsAndJoinersSeeEveryone) {
  auto a = Player("pa", "Alice");
  auto b = Player("pb", "Bob");
  RoomJoined created = Create(*a, "room1", Listed());
  EXPECT_TRUE(created.created);
  EXPECT_EQ(created.hostActor, created.localActor);
  EXPECT_EQ(created.maxPlayers, 15);  // unset means 15

  RoomJoined joined = Join(*b, "room1");
  EXPECT_FALSE(joined.created);
  EXPECT_EQ(joined.hostActor, created.localActor);
  ASSERT_EQ(joined.players.size(), 2u);
  EXPECT_EQ(joined.players[0].nickname, "Alice");
  EXPECT_EQ(std::get<std::string>(joined.properties.at("Sunny")), "RAIN");

  auto entered = a->WaitFor<PlayerEntered>(kWaitMs);
  ASSERT_TRUE(entered);
  EXPECT_EQ(entered->player.nickname, "Bob");
  EXPECT_EQ(entered->player.actor, joined.localActor);
}

// One join request and the code that must refuse it. `what` labels the failure and also becomes
// part of the joiner's player id, so each case joins as a different player.
struct JoinFailure {
  const char* what;
  std::function<void(ProtocolClient& host)> setUp;
  std::string room;
  std::string password;
  std::int32_t code;
};

// The rooms are set up once and shared by all the cases, so their clients stay in scope to the
// end: a room disappears when its last member leaves.
TEST_F(RoomServiceTest, CreateAndJoinFailuresCarryTheLobbysCodes) {
  auto host = Player("host");
  Create(*host, "open1", Listed(5, "pw"));
  // A room of 5 with its host and four others is full.
  std::vector<std::unique_ptr<ProtocolClient>> fillers;
  auto full = Player("full-host");
  Create(*full, "full1", Listed(5));
  // The fillers are kept in the vector so that they stay connected and their seats stay taken
  // while the cases run.
  for (int i = 0; i < 4; ++i) {
    fillers.push_back(Player("filler" + std::to_string(i)));
    Join(*fillers.back(), "full1");
  }
  auto closed = Player("closed-host");
  Create(*closed, "closed1", Listed());
  closed->Send(SetRoomOpen{false});
  // The joiners use other connections, and nothing orders their requests against this one. Without
  // waiting for the answer, a join could be handled while the room is still open.
  ASSERT_TRUE(closed->WaitFor<RoomOpenChanged>(kWaitMs));

  const std::vector<JoinFailure> cases = {
      {"missing room", nullptr, "nowhere", "", error_code::kRoomDoesNotExist},
      {"full room", nullptr, "full1", "", error_code::kRoomFull},
      {"closed room", nullptr, "closed1", "", error_code::kRoomClosed},
      {"wrong password", nullptr, "open1", "nope", error_code::kWrongPassword},
  };
  for (const JoinFailure& c : cases) {
    // A new client for each case also has an empty inbox, so the failure it reads can only answer
    // its own request.
    auto joiner = Player(std::string("joiner-") + c.what);
    joiner->Send(JoinRoom{.name = c.room, .password = c.password});
    auto failed = Failure(*joiner);
    ASSERT_TRUE(failed) << c.what;
    EXPECT_EQ(failed->code, c.code) << c.what;
    EXPECT_EQ(failed->request, ClientKind<JoinRoom>()) << c.what;
  }
  auto right = Player("right-password");
  const RoomJoined joined = Join(*right, "open1", "pw");
  // The host and this player make two: the joiner refused for its wrong password took no seat.
  EXPECT_EQ(joined.players.size(), 2u);
  EXPECT_EQ(std::get<std::string>(joined.properties.at("")), kLockedRoomMarker)
      << "members are not told the password either";

  // The same account from a second connection.
  auto again = Player("host", "Host on a second device");
  // The player id is the same and only the nickname differs, so accounts are told apart by id. The
  // password is right and the room has space, which leaves the duplicate account as the reason to
  // refuse.
  again->Send(JoinRoom{.name = "open1", .password = "pw"});
  auto duplicate = Failure(*again);
  ASSERT_TRUE(duplicate);
  EXPECT_EQ(duplicate->code, error_code::kAccountAlreadyInRoom);

  // Creation: a taken name, a name out of rule, a size that is not 5, 10 or 15.
  auto creator = Player("creator");
  // One client sends all of these in turn. Each is refused, so it never enters a room that could
  // affect the next request.
  const std::vector<std::pair<CreateRoom, std::int32_t>> creates = {
      {CreateRoom{.name = "open1"}, error_code::kRoomNameTaken},
      {CreateRoom{.name = ""}, error_code::kInvalidValue},
      {CreateRoom{.name = "abc"}, error_code::kInvalidValue},
      {CreateRoom{.name = "abcdefghijk"}, error_code::kInvalidValue},
      {CreateRoom{.name = "size7", .maxPlayers = 7}, error_code::kInvalidValue},
  };
  for (const auto& [request, code] : creates) {
    creator->Send(request);
    auto failed = Failure(*creator);
    ASSERT_TRUE(failed) << request.name;
    EXPECT_EQ(failed->code, code) << request.name;
    // Only names of a wrong length must carry the name rule's text. "open1" and "size7" have five
    // characters and fail for other reasons. Counting bytes works here because every name is
    // ASCII.
    if (request.name.size() < 4 || request.name.size() > 10)
      EXPECT_EQ(failed->message, kRoomNameRuleMessage);
  }
}

// A client may send the same join twice. The repeat is answered with another RoomJoined that has
// the same actor number and still two players, not with a failure or a second seat.
TEST_F(RoomServiceTest, ARepeatedJoinLeavesTheFirstInPlace) {
  auto a = Player("pa");
  auto b = Player("pb");
  Create(*a, "room1");
  RoomJoined first = Join(*b, "room1");
  RoomJoined second = Join(*b, "room1");
  EXPECT_EQ(second.localActor, first.localActor);
  EXPECT_EQ(second.players.size(), 2u);
  // Once the ping is answered, a failure sent for either join would already be in the inbox, so a
  // wait of zero is enough to rule it out.
  Settle(*b);
  EXPECT_FALSE(b->WaitFor<OperationFailed>(0));
  // This wait takes the one expected announcement out of the inbox, so whatever the zero wait
  // below found would be a second one.
  ASSERT_TRUE(a->WaitFor<PlayerEntered>(kWaitMs));
  Settle(*a);
  EXPECT_FALSE(a->WaitFor<PlayerEntered>(0));  // announced once
}

// b joined before c, so b is the oldest member left once a goes. c watches, since it neither
// leaves nor becomes host.
TEST_F(RoomServiceTest, TheOldestMemberHostsWhenTheHostLeaves) {
  auto a = Player("pa");
  auto b = Player("pb");
  auto c = Player("pc");
  Create(*a, "room1");
  RoomJoined bJoined = Join(*b, "room1");
  Join(*c, "room1");
  a->Send(LeaveRoom{.keepSeat = true});
  ASSERT_TRUE(a->WaitFor<LeftRoom>(kWaitMs));
  auto left = c->WaitFor<PlayerLeft>(kWaitMs);
  ASSERT_TRUE(left);
  EXPECT_TRUE(left->keptSeat);
  auto host = c->WaitFor<HostChanged>(kWaitMs);
  ASSERT_TRUE(host);
  EXPECT_EQ(host->hostActor, bJoined.localActor);
  // The new host has the host's rights.
  b->Send(LoadScene{kGameSceneIndex});
  ASSERT_TRUE(c->WaitFor<SceneLoaded>(kWaitMs));
}

TEST_F(RoomServiceTest, TheHostLoadsTheGameSceneForTheWholeRoomAndLateJoinersLearnIt) {
  auto a = Player("pa");
  auto b = Player("pb");
  Create(*a, "room1");
  Join(*b, "room1");
  a->Send(LoadScene{kGameSceneIndex});
  auto loaded = b->WaitFor<SceneLoaded>(kWaitMs);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->sceneIndex, kGameSceneIndex);
  // This player was not there for the SceneLoaded message, so it has to learn the scene from the
  // answer to its join.
  auto late = Player("pc");
  EXPECT_EQ(Join(*late, "room1").sceneIndex, kGameSceneIndex);
}

// The sender gets its own line back like everyone else. The request names no sender; the actor
// number in the relayed call comes from the service.
TEST_F(RoomServiceTest, ChatIsRelayedToAllWithTheRealSender) {
  auto a = Player("pa");
  auto b = Player("pb");
  RoomJoined aJoined = Create(*a, "room1");
  Join(*b, "room1");
  a->Send(RemoteCall{.method = "SendChat", .arguments = {std::string("Joinde Room")}});
  for (ProtocolClient* c : {a.get(), b.get()}) {
    auto relayed = c->WaitFor<RemoteCallRelayed>(kWaitMs);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(relayed->senderActor, aJoined.localActor);
    EXPECT_EQ(relayed->method, "SendChat");
    EXPECT_EQ(std::get<std::string>(relayed->arguments.at(0)), "Joinde Room");
  }
}

TEST_F(RoomServiceTest, TheLobbyGetsTheRoomsThatChanged) {
  auto watcher = Player("watcher");
  auto a = Player("pa");
  Create(*a, "early");  // before the watcher enters: part of the first list
  watcher->Send(JoinLobby{});
  ASSERT_TRUE(watcher->WaitFor<LobbyJoined>(kWaitMs));
  auto first = watcher->WaitFor<RoomListUpdate>(kWaitMs);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->rooms.size(), 1u);
  EXPECT_EQ(first->rooms[0].name, "early");

  auto b = Player("pb");
  Create(*b, "later", Listed(10, "pw"));
  // Use only on an update known to name the room: the result of the search is dereferenced
  // unchecked, and a missing name would read past the end. The callers wait with `named` and
  // assert first.
  auto listingOf = [](const RoomListUpdate& update, const std::string& name) {
    return *std::find_if(update.rooms.begin(), update.rooms.end(),
                         [&](const RoomListing& r) { return r.name == name; });
  };
  // Builds the condition for `WaitFor`, which skips updates about other rooms. The name is
  // captured by value because the returned function outlives this call's parameter.
  auto named = [](std::string name) {
    return std::function<bool(const RoomListUpdate&)>([name](const RoomListUpdate& u) {
      return std::any_of(u.rooms.begin(), u.rooms.end(),
                         [&](const RoomListing& r) { return r.name == name; });
    });
  };
  auto added = watcher->WaitFor<RoomListUpdate>(kWaitMs, named("later"));
  ASSERT_TRUE(added);
  const RoomListing listing = listingOf(*added, "later");
  EXPECT_EQ(listing.maxPlayers, 10);
  EXPECT_EQ(listing.playerCount, 1);
  // A locked room is listed as locked; the password itself never leaves the server.
  EXPECT_EQ(std::get<std::string>(listing.listedProperties.at("")), kLockedRoomMarker);

  b->Send(SetRoomOpen{false});
  // Each change is awaited before the next is requested. One list can report several changes
  // together, so closing and leaving in a row might show only the removal.
  auto closed = watcher->WaitFor<RoomListUpdate>(kWaitMs, named("later"));
  ASSERT_TRUE(closed);
  EXPECT_FALSE(listingOf(*closed, "later").open);

  // b is the only member, so leaving ends the room, and the lobby is told by a listing marked as
  // removed.
  b->Send(LeaveRoom{});
  auto removed = watcher->WaitFor<RoomListUpdate>(kWaitMs, named("later"));
  ASSERT_TRUE(removed);
  EXPECT_TRUE(listingOf(*removed, "later").removed);

  // Players in a room get no room lists; a hidden room is never named. The lobby hears of
  // every room that changed since the last list at once: a room made after the hidden
  // one is listed with it or later.
  auto c = Player("pc");
  Create(*c, "hidden", CreateRoom{.visible = false});
  auto d = Player("pd");
  Create(*d, "shown");
  auto shown = watcher->WaitFor<RoomListUpdate>(kWaitMs, named("shown"));
  ASSERT_TRUE(shown);
  EXPECT_FALSE(named("hidden")(*shown));
  // The hidden room could also have been named in a list sent before the one with "shown", so the
  // lists already received are checked too.
  EXPECT_FALSE(watcher->WaitFor<RoomListUpdate>(0, named("hidden")));
  // a is still in "early" and has been connected through all these changes, so any list sent to it
  // would be in its inbox by now.
  Settle(*a);
  EXPECT_FALSE(a->WaitFor<RoomListUpdate>(0));
}

// The name must be free in both senses: joining it fails as for a room that never existed, and
// creating it gives a new room, as `created` shows.
TEST_F(RoomServiceTest, ALeftRoomIsGoneAndItsNameFree) {
  auto a = Player("pa");
  Create(*a, "room1");
  a->Send(LeaveRoom{});
  ASSERT_TRUE(a->WaitFor<LeftRoom>(kWaitMs));
  auto b = Player("pb");
  b->Send(JoinRoom{.name = "room1"});
  auto failed = Failure(*b);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->code, error_code::kRoomDoesNotExist);
  EXPECT_TRUE(Create(*b, "room1").created);
}

TEST_F(RoomServiceTest, APlayerWhoFallsSilentIsDroppedAfterThePeerTimeout) {
  server::rooms::RoomLimits limits;
  limits.peerTimeoutMs = 1000;
  // The seat's grace counts from the start of the silence: no longer than the timeout,
  // it ends as the timeout does.
  limits.seatGraceMs = 1000;
  // Clients connect only after this: the restart replaces the service that SetUp started, and the
  // new one may listen on another port.
  RestartService(limits);
  auto a = Player("pa");
  auto b = Player("pb");
  Create(*a, "room1");
  const std::int32_t bActor = Join(*b, "room1").localActor;
  b->Send(InstantiateVehicle{.resourcePath = "Vehicles/Cars/suv/3", .position = {0, 1, 0}});
  // The vehicle must exist before its owner goes silent, so that the ObjectDestroyed at the end
  // shows it was removed with the player.
  ASSERT_TRUE(a->WaitFor<ObjectInstantiated>(kWaitMs));
  b->Vanish();
  // What the server sends the silent player (ENet's pings, the host's chat) goes
  // unacknowledged until the timeout ends the connection.
  std::optional<PlayerLeft> left;
  // The loop needs an end of its own in case the player is never dropped. With a timeout of 1000
  // ms and waits of up to 200 ms, about five passes are expected, well within the ten seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!left && std::chrono::steady_clock::now() < deadline) {
    a->Send(RemoteCall{.method = "SendChat", .arguments = {std::string("anyone?")}});
    left = a->WaitFor<PlayerLeft>(200);
  }
  ASSERT_TRUE(left);
  EXPECT_EQ(left->actor, bActor);
  EXPECT_TRUE(a->WaitFor<ObjectDestroyed>(kWaitMs));
}

TEST_F(RoomServiceTest, RoomCountIsCapped) {
  server::rooms::RoomLimits limits;
  limits.maxRooms = 2;
  RestartService(limits);
  auto a = Player("pa");
  auto b = Player("pb");
  auto c = Player("pc");
  Create(*a, "room1");
  Create(*b, "room2");
  // c is in no room and the name fits the rule, so only the cap of two, already reached by a and
  // b, can refuse this.
  c->Send(CreateRoom{.name = "room3"});
  auto failed = Failure(*c);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->code, error_code::kRoomLimitReached);
}

}  // namespace
}  // namespace rooms_test

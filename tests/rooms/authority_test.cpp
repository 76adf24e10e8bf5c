// Who may change what in a room: each refused request answers its sender alone and
// changes nothing the others see.
#include "protocol/codec.h"
#include "protocol/error_codes.h"
#include "rooms/room_fixture.h"

namespace rooms_test {
namespace {

using namespace protocol;
using server::rooms::ProtocolClient;

// Host `a` with a vehicle, guest `b` with a vehicle, and onlooker `c`.
class RoomAuthorityTest : public RoomServiceTest {
 protected:
  // The base fixture comes first, since the players need its service. `a` creates the room and so
  // hosts it, and `c` must have joined before either Spawn, which reads its answer from the inbox
  // of `c`. The closing Drain lets a test start with empty inboxes.
  void SetUp() override {
    RoomServiceTest::SetUp();
    a = Player("pa");
    b = Player("pb");
    c = Player("pc");
    aActor = Create(*a, "room1").localActor;
    bActor = Join(*b, "room1").localActor;
    Join(*c, "room1");
    aVehicle = Spawn(*a);
    bVehicle = Spawn(*b);
    Drain();
  }
  // The clients are destroyed before the base teardown runs, the reverse of SetUp.
  void TearDown() override {
    a.reset();
    b.reset();
    c.reset();
    RoomServiceTest::TearDown();
  }

  // Sends as `owner` but takes the id from what `c` receives, so a non-zero result also shows that
  // the spawn was relayed. On a timeout it records a failure and returns 0, and SetUp carries on.
  std::uint32_t Spawn(ProtocolClient& owner) {
    owner.Send(
        InstantiateVehicle{.resourcePath = "Vehicles/Cars/classic/1", .position = {0, 1, 0}});
    auto made = c->WaitFor<ObjectInstantiated>(kWaitMs);
    EXPECT_TRUE(made);
    return made ? made->object.objectId : 0;
  }
  // Settles each client before clearing its inbox, so that messages still on their way are thrown
  // out too and are not taken for the effect of a later request.
  void Drain() {
    for (ProtocolClient* p : {a.get(), b.get(), c.get()}) {
      Settle(*p);
      p->inbox().clear();
    }
  }

 public:  // read by the table's request builders
  // The request builders run in a class derived from this one but reach these through a
  // RoomAuthorityTest&, where C++ refuses access to protected members; hence the public section.
  std::unique_ptr<ProtocolClient> a, b, c;
  std::int32_t aActor = 0, bActor = 0;
  std::uint32_t aVehicle = 0, bVehicle = 0;
};

struct Forbidden {
  const char* what;
  // A function rather than a finished message, so that a case can use the actor and object ids the
  // server gave out in SetUp.
  std::function<ClientMessage(RoomAuthorityTest&)> request;
  // The kind of the refused request, which the failure must carry back.
  std::uint32_t kind;
};

TEST_F(RoomAuthorityTest, EachForbiddenRequestIsRefusedAndTheOthersSeeNothing) {
  const std::vector<Forbidden> cases = {
      {"another player's properties",
       [](RoomAuthorityTest& t) {
         return SetPlayerProperties{.targetActor = t.aActor,
                                    .properties = {{"PlayerName", std::string("pwned")}}};
       },
       ClientKind<SetPlayerProperties>()},
      {"room properties from a guest",
       [](RoomAuthorityTest&) {
         return SetRoomProperties{.properties = {{"Sunny", std::string("SNOW")}}};
       },
       ClientKind<SetRoomProperties>()},
      {"closing the room from a guest", [](RoomAuthorityTest&) { return SetRoomOpen{false}; },
       ClientKind<SetRoomOpen>()},
      {"scene load from a guest", [](RoomAuthorityTest&) { return LoadScene{kGameSceneIndex}; },
       ClientKind<LoadScene>()},
      {"removing the host's vehicle",
       [](RoomAuthorityTest& t) { return DestroyObject{t.aVehicle}; }, ClientKind<DestroyObject>()},
      {"a second vehicle",
       [](RoomAuthorityTest&) {
         // The path has the same form as the one Spawn uses with success; what stands in the way
         // is the vehicle `b` already has from SetUp.
         return InstantiateVehicle{.resourcePath = "Vehicles/Cars/suv/1", .position = {5, 1, 5}};
       },
       ClientKind<InstantiateVehicle>()},
      {"something that is not a vehicle",
       [](RoomAuthorityTest&) { return InstantiateVehicle{.resourcePath = "Props/crate/1"}; },
       ClientKind<InstantiateVehicle>()},
      {"a remote call other than SendChat",
       [](RoomAuthorityTest&) {
         return RemoteCall{.method = "GiveCoins", .arguments = {std::int32_t{1000}}};
       },
       ClientKind<RemoteCall>()},
      {"SendChat with two arguments",
       [](RoomAuthorityTest&) {
         // Both arguments are strings, so it is their number that is wrong here; the next case has
         // the right number and the wrong type.
         return RemoteCall{.method = "SendChat",
                           .arguments = {std::string("hi"), std::string("again")}};
       },
       ClientKind<RemoteCall>()},
      {"SendChat with a number",
       [](RoomAuthorityTest&) {
         return RemoteCall{.method = "SendChat", .arguments = {std::int32_t{1}}};
       },
       ClientKind<RemoteCall>()},
  };
  for (const Forbidden& f : cases) {
    b->Send(f.request(*this));
    auto refused = Failure(*b);
    // An assert, since without an answer there is nothing to compare and a late one could be taken
    // for the next case's.
    ASSERT_TRUE(refused) << f.what;
    EXPECT_EQ(refused->request, f.kind) << f.what;
    // Both are settled before the inboxes are checked: an empty inbox proves nothing while a relay
    // may still be under way.
    Settle(*a);
    Settle(*c);
    EXPECT_TRUE(a->inbox().empty()) << f.what << " reached the host";
    EXPECT_TRUE(c->inbox().empty()) << f.what << " reached the onlooker";
    Drain();
  }
}

TEST_F(RoomAuthorityTest, ANonOwnersStateIsDroppedAndTheOwnersRelayed) {
  // The intruding state goes first and far off, at 999 against the owner's 10, so the two can be
  // told apart if the wrong one comes through.
  b->Send(SendVehicleState{.objectId = aVehicle, .state = {.position = {999, 1, 999}}});
  a->Send(SendVehicleState{.objectId = aVehicle, .state = {.position = {10, 1, 10}}});
  std::vector<ObjectState> seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQuietMs);
  // Runs for the whole quiet period even once the owner's state is in, because a second state
  // arriving later is what would break the rule. Bundles are flattened, as one may hold several
  // states.
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto bundle = c->WaitFor<VehicleStates>(20))
      seen.insert(seen.end(), bundle->states.begin(), bundle->states.end());
  }
  // Two states here would mean that both were relayed. The assert also guards the indexing below.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].objectId, aVehicle);
  EXPECT_EQ(seen[0].state.position.x, 10);
}

TEST_F(RoomAuthorityTest, TheHostMayDoWhatGuestsMayNot) {
  a->Send(SetRoomProperties{.properties = {{"Sunny", std::string("SNOW")}}});
  // Read from `c`, so the change is shown to reach another member and not just to be accepted.
  auto changed = c->WaitFor<RoomPropertiesChanged>(kWaitMs);
  ASSERT_TRUE(changed);
  EXPECT_EQ(std::get<std::string>(changed->properties.at("Sunny")), "SNOW");
  a->Send(LoadScene{1});  // only the game scene
  EXPECT_TRUE(Failure(*a));
}

TEST_F(RoomAuthorityTest, AVehicleGoesAwayForEveryoneWithItsOwner) {
  b->Send(LeaveRoom{});
  for (ProtocolClient* p : {a.get(), c.get()}) {
    auto gone = p->WaitFor<ObjectDestroyed>(kWaitMs);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->objectId, bVehicle);
  }
  // The owner may remove its own, and a late joiner sees only what is left.
  a->Send(DestroyObject{aVehicle});
  // The loop above has already taken the destruction of `bVehicle` from this inbox, so this one
  // belongs to `aVehicle`. Waiting for it also puts the late join after the removal.
  ASSERT_TRUE(c->WaitFor<ObjectDestroyed>(kWaitMs));
  auto late = Player("late");
  EXPECT_TRUE(Join(*late, "room1").objects.empty());
}

}  // namespace
}  // namespace rooms_test

namespace rooms_test {
namespace {

using namespace protocol;

TEST_F(RoomServiceTest, ChatBeyondItsRateIsRefusedToTheSenderAndNotRelayed) {
  auto a = Player("chatty");
  auto c = Player("listener");
  Create(*a, "talk");
  Join(*c, "talk");
  for (int i = 0; i < 8; ++i)
    a->Send(RemoteCall{.method = "SendChat", .arguments = {"line " + std::to_string(i)}});
  // Every line has been handled once the sender is settled; then every relay is in.
  Settle(*a);
  // The order matters: settling the listener first could miss lines the server had yet to handle.
  Settle(*c);
  int relayed = 0;
  while (c->WaitFor<RemoteCallRelayed>(0)) ++relayed;
  // Eight lines sent back to back use up the burst of five and leave three refused. The count
  // relies on the sends taking less than the second that would earn another line.
  EXPECT_EQ(relayed, 5) << "a burst of five, then one a second";
  auto refused = a->WaitFor<OperationFailed>(kWaitMs);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->message, "chat too fast");
}

}  // namespace
}  // namespace rooms_test

// Which room requests the networking client waits on: each until the service's answer to
// it, whoever else's doing arrives meanwhile, and never past the link it went out on.
#include <gtest/gtest.h>

#include "online/room_answers.h"
#include "protocol/codec.h"

namespace gravelon {
namespace {

using namespace protocol;

constexpr std::int32_t kMe = 2, kOther = 3;

TEST(RoomAnswersTest, ARequestIsWaitedOnUntilTheServicesAnswerToIt) {
  const struct {
    const char* what;
    ClientMessage request;
    ServerMessage notTheAnswer;  // arrives meanwhile and leaves it waiting
    ServerMessage answer;
  } cases[] = {
      {"hello", Hello{}, LobbyJoined{}, HelloRefused{}},
      {"lobby", JoinLobby{}, RoomListUpdate{}, LobbyJoined{}},
      {"create", CreateRoom{}, RoomJoined{.created = false}, RoomJoined{.created = true}},
      {"join", JoinRoom{}, OperationFailed{.request = ClientKind<CreateRoom>()},
       OperationFailed{.request = ClientKind<JoinRoom>()}},
      {"leave", LeaveRoom{}, PlayerLeft{}, LeftRoom{}},
      {"properties", SetPlayerProperties{}, PlayerPropertiesChanged{.actor = kOther},
       PlayerPropertiesChanged{.actor = kMe}},
      {"vehicle", InstantiateVehicle{}, ObjectInstantiated{.object = {.ownerActor = kOther}},
       ObjectInstantiated{.object = {.ownerActor = kMe}}},
      {"chat", RemoteCall{}, RemoteCallRelayed{.senderActor = kOther},
       RemoteCallRelayed{.senderActor = kMe}},
      {"scene", LoadScene{}, VehicleStates{}, SceneLoaded{}},
  };
  for (const auto& c : cases) {
    RoomAnswers answers;
    answers.Sent(c.request, 1);
    answers.Received(c.notTheAnswer, kMe);
    EXPECT_TRUE(answers.Awaiting(1)) << c.what;
    answers.Received(c.answer, kMe);
    EXPECT_FALSE(answers.Awaiting(1)) << c.what;
  }
}

TEST(RoomAnswersTest, StreamsAndGoodbyesAreNeverWaitedOnNorAnsweredRequestsPastTheirLink) {
  RoomAnswers answers;
  answers.Sent(SendVehicleState{}, 1);
  answers.Sent(LeaveLobby{}, 1);
  EXPECT_FALSE(answers.Awaiting(1));
  // Two of a kind need two answers.
  answers.Sent(RemoteCall{}, 1);
  answers.Sent(RemoteCall{}, 1);
  answers.Received(RemoteCallRelayed{.senderActor = kMe}, kMe);
  EXPECT_TRUE(answers.Awaiting(1));
  // The link ended: a new one starts with nothing unanswered.
  EXPECT_FALSE(answers.Awaiting(2));
  answers.Sent(JoinLobby{}, 2);
  answers.Received(LobbyJoined{}, kMe);
  EXPECT_FALSE(answers.Awaiting(2));
}

}  // namespace
}  // namespace gravelon

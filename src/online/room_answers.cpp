/*
 * Counts unanswered requests in one slot per request kind. Sent raises the slot of the request,
 * Received works out which kind a message answers and lowers that slot, and Awaiting tells whether
 * some slot is still above zero. Requests of one kind are not told apart, only counted.
 */
#include "online/room_answers.h"

#include <algorithm>
#include <type_traits>

#include "protocol/codec.h"

namespace gravelon {
namespace {

using namespace protocol;

// The kind of the request that `message` answers for the client of `localActor`; 0 for
// a message that answers none of its requests (another player's doing, a list update).
std::uint32_t AnsweredKind(const ServerMessage& message, std::int32_t localActor) {
  // The branch is picked by message type at compile time, and a type not listed gives 0. An
  // OperationFailed carries the kind itself, while messages about a player or an object count only
  // when the actor is ours.
  return std::visit(
      [localActor](const auto& m) -> std::uint32_t {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, Welcome> || std::is_same_v<T, HelloRefused>)
          return ClientKind<Hello>();
        else if constexpr (std::is_same_v<T, LobbyJoined>)
          return ClientKind<JoinLobby>();
        else if constexpr (std::is_same_v<T, RoomJoined>)
          return m.created ? ClientKind<CreateRoom>() : ClientKind<JoinRoom>();
        else if constexpr (std::is_same_v<T, OperationFailed>)
          return m.request;
        else if constexpr (std::is_same_v<T, LeftRoom>)
          return ClientKind<LeaveRoom>();
        else if constexpr (std::is_same_v<T, PlayerPropertiesChanged>)
          return m.actor == localActor ? ClientKind<SetPlayerProperties>() : 0;
        else if constexpr (std::is_same_v<T, RoomPropertiesChanged>)
          return ClientKind<SetRoomProperties>();
        else if constexpr (std::is_same_v<T, RoomOpenChanged>)
          return ClientKind<SetRoomOpen>();
        else if constexpr (std::is_same_v<T, SceneLoaded>)
          return ClientKind<LoadScene>();
        else if constexpr (std::is_same_v<T, ObjectInstantiated>)
          return m.object.ownerActor == localActor ? ClientKind<InstantiateVehicle>() : 0;
        else if constexpr (std::is_same_v<T, ObjectDestroyed>)
          return ClientKind<DestroyObject>();
        else if constexpr (std::is_same_v<T, RemoteCallRelayed>)
          return m.senderActor == localActor ? ClientKind<RemoteCall>() : 0;
        else if constexpr (std::is_same_v<T, Pong>)
          return ClientKind<Ping>();
        else
          return 0;
      },
      message);
}

}  // namespace

void RoomAnswers::Sent(const ClientMessage& request, std::uint64_t link) {
  // The first request on another link drops the old counts: two joins left open on link 1 are
  // forgotten once something is sent on link 2.
  if (link != link_) {
    pending_.fill(0);
    link_ = link;
  }
  // Counting these would leave their slots above zero for good, and Awaiting would stay true for
  // the whole link.
  if (std::holds_alternative<LeaveLobby>(request) ||
      std::holds_alternative<SendVehicleState>(request))
    return;
  ++pending_[KindOf(request)];
}

void RoomAnswers::Received(const ServerMessage& message, std::int32_t localActor) {
  // The kind may be a number read from the message, so it is checked against the array's size
  // before it is used as an index.
  const std::uint32_t kind = AnsweredKind(message, localActor);
  // Another player's doing may answer in the same words (a room opened by its host): a
  // count never goes below none.
  if (kind > 0 && kind < pending_.size()) pending_[kind] = std::max(0, pending_[kind] - 1);
}

bool RoomAnswers::Awaiting(std::uint64_t link) const {
  // A link on which nothing has been sent yet awaits nothing, even while counts of the previous
  // one remain.
  return link == link_ &&
         std::any_of(pending_.begin(), pending_.end(), [](int n) { return n > 0; });
}

}  // namespace gravelon

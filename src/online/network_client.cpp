/*
 * Runs one connection to the room service as guarded steps: whatever moves the client's phase
 * first goes through Apply and goes no further when refused. Connecting is a sequence that fetches
 * a ticket, makes a link and says hello over it. Reports from the link are posted to the main
 * thread with the attempt number they were made under, so raising attempt_ silences everything
 * older. Messages then reach Deliver, which brings room_ up to date before raising the events
 * about it. A link's end goes to OnLinkEnded, which starts or continues a resume, or closes the
 * connection through EndLink.
 */
#include "online/network_client.h"

#include <algorithm>
#include <utility>

#include "account/account_server.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/scene.h"
#include "online/room_endpoint.h"
#include "online/transport_factory.h"
#include "protocol/codec.h"
#include "protocol/vehicle_state.h"
#include "protocol/version.h"

namespace gravelon {
namespace {

using protocol::DisconnectCause;

// Made on first use, so a factory can be installed at any point of start-up. It stays empty until
// InstallTransportFactory is called, which ConnectSequence tests for, since calling an empty
// std::function throws.
TransportFactory& Factory() {
  static TransportFactory factory;
  return factory;
}

}  // namespace

NetworkClient& NetworkClient::Get() {
  // OnDestroyed clears the pointer, so a call after the object's end makes a new client instead of
  // returning a dead one.
  if (manage) return *manage;
  auto* scene = engine::Scenes::Active();
  engine::Entity& object = scene->AddRoot(engine::Entity::Create("NetworkClient"));
  // The connection outlives the menu: the game scene plays on it.
  engine::KeepAcrossSceneLoads(&object);
  manage = &object.Add<NetworkClient>();
  return *manage;
}

void InstallTransportFactory(TransportFactory factory) { Factory() = std::move(factory); }

void NetworkClient::OnDestroyed() {
  if (transport_) transport_->Disconnect(static_cast<std::uint32_t>(DisconnectCause::kClientLeft));
  // Destroying the transport stops its handlers. As manage is cleared next, a report already
  // queued finds no client, and no disconnected event follows from here.
  transport_.reset();
  if (manage == this) manage = nullptr;
}

bool NetworkClient::Apply(ClientEvent event) {
  const std::optional<ClientPhase> next = NextClientPhase(phase_, event);
  if (!next) return false;
  // The phase moves before the caller raises anything, so listeners already see the new state.
  phase_ = *next;
  return true;
}

// The raised attempt number becomes this connection's identity. refusalTold_ is cleared because a
// refusal left over from an earlier connection would make EndLink swallow this one's disconnected
// event.
bool NetworkClient::ConnectUsingSettings() {
  if (!Apply(ClientEvent::Connect)) return false;
  refusalTold_ = false;
  StartSequence(ConnectSequence(++attempt_));
  return true;
}

// Serves both a first connection and each try at a resume; state() tells them apart. The ticket
// request is the only wait, so one comparison of `attempt` after it is enough: the rest runs
// through on the main thread without a break.
engine::Sequence NetworkClient::ConnectSequence(std::uint64_t attempt) {
  AccountClient* accounts = AccountServer::Client();
  if (!accounts) {
    // kTimeout here and further down stands for "nobody reached". A first connection ends with it
    // in disconnected, while a resume takes it as a reason for another try as long as time is
    // left.
    OnLinkEnded(DisconnectCause::kTimeout);
    co_return;
  }
  auto reply = co_await accounts->IssueRoomTicket();
  if (attempt != attempt_) co_return;  // disconnected meanwhile
  // Two layers can fail: the request itself, or the answer it brought. A request without an answer
  // becomes an error with status 0, which can never count as refused; an answer with 401 or 403
  // does.
  if (!reply.ok() || !reply.value().ok()) {
    const ApiError error = reply.ok() ? reply.value().error : ApiError{0, "timeout", reply.error()};
    const bool refused = error.httpStatus == 401 || error.httpStatus == 403;
    if (state() == ClientState::Reconnecting) {
      // The accounts server may be as unreachable as the rooms: tried again until the
      // give-up time, unless the player's sign-in itself is refused.
      engine::log::Warning("no room ticket to resume with: {}",
                           engine::log::Printable(error.message));
      OnLinkEnded(refused ? DisconnectCause::kAuthenticationFailed : DisconnectCause::kTimeout);
      co_return;
    }
    // No link exists yet, so this ending bypasses OnLinkEnded. Exactly one event is raised: a
    // refused sign-in is told as customAuthenticationFailed, without a disconnected after it.
    if (!Apply(ClientEvent::NoTicket)) co_return;
    if (refused) {
      customAuthenticationFailed.Invoke(error.message);
    } else {
      engine::log::Warning("no room ticket: {}", engine::log::Printable(error.message));
      disconnected.Invoke(DisconnectCause::kTimeout);
    }
    co_return;
  }
  const RoomTicket ticket = *reply.value().value;
  playerId_ = ticket.playerId;
  const RoomEndpoint endpoint = RoomEndpointFor(fixedRegion, ticket.roomPort);
  if (Factory()) transport_ = Factory()();
  if (!transport_) {
    engine::log::Warning("this program has no network link");
    OnLinkEnded(DisconnectCause::kTimeout);
    co_return;
  }
  // Set before Connect, so that a link made during a cut carries nothing from its very start.
  if (linkCut_) transport_->SetLinkCut(true);
  // Read here, still on the main thread, because the handlers below run on the link's thread.
  const std::uint64_t session = engine::SessionResets::current();
  // The link reports on its own thread; each report is run here at the next frame, and
  // dropped when it belongs to an earlier connection.
  auto onMain = [session, attempt](std::function<void(NetworkClient&)> work) {
    // The work captures values and never `this`: it looks the client up through manage once on the
    // main thread, where a destroyed client shows as null.
    engine::MainThread::Post(session, [attempt, work = std::move(work)] {
      if (manage && manage->attempt_ == attempt) work(*manage);
    });
  };
  const std::string hello = ticket.ticket;
  TransportHandlers handlers{
      .connected =
          [onMain, hello] {
            onMain([hello](NetworkClient& client) {
              const bool resuming = client.state() == ClientState::Reconnecting;
              // Goes out without the connected check of the public calls, since the Welcome that
              // answers it is what makes the client connected. An empty resumeToken marks a first
              // hello.
              client.Send(protocol::Hello{.protocolVersion = protocol::kProtocolVersion,
                                          .ticket = hello,
                                          .resumeToken = resuming ? client.resumeToken_ : ""});
            });
          },
      .received =
          [onMain](std::vector<std::uint8_t> bytes) {
            auto message = protocol::DecodeServerMessage(bytes);
            if (!message) return;  // a message this client cannot read is skipped
            onMain([m = std::move(*message)](NetworkClient& client) mutable {
              client.Deliver(std::move(m));
            });
          },
      .disconnected =
          [onMain](std::uint32_t data) {
            const DisconnectCause cause =
                data == 0 ? DisconnectCause::kTimeout : protocol::DisconnectCauseFromWire(data);
            onMain([cause](NetworkClient& client) { client.OnLinkEnded(cause); });
          },
  };
  if (!transport_->Connect(endpoint.host, endpoint.port, linkTimeoutMs, std::move(handlers))) {
    engine::log::Warning("cannot reach the room service at {}:{}",
                         engine::log::Printable(endpoint.host), endpoint.port);
    OnLinkEnded(DisconnectCause::kTimeout);
  }
}

void NetworkClient::Disconnect() {
  const bool resuming = state() == ClientState::Reconnecting;
  if (!Apply(ClientEvent::Disconnect)) return;
  // A link being made to resume has no seat on it yet: it is simply dropped.
  if (resuming) transport_.reset();
  // With a link open, the disconnected event comes later, from the link's own report through
  // OnLinkEnded.
  if (transport_) {
    transport_->Disconnect(static_cast<std::uint32_t>(DisconnectCause::kClientLeft));
    return;
  }
  // Still waiting for the ticket: nothing to close, the event follows at the next frame.
  const std::uint64_t attempt = ++attempt_;
  // The number was just raised, so a ConnectSequence or RetryAfter still waiting stops at its own
  // check. The same number drops this work if a new connection has begun by the next frame.
  engine::MainThread::Post([attempt] {
    if (manage && manage->attempt_ == attempt) manage->OnLinkEnded(DisconnectCause::kClientLeft);
  });
}

void NetworkClient::OnLinkEnded(DisconnectCause cause) {
  // The end of a link this client closed carries no word from the other end.
  if (phase_ == ClientPhase::Disconnecting) cause = DisconnectCause::kClientLeft;
  ++attempt_;  // whatever the old link still reports is dropped
  // The link's thread ends with it; a report it queued meanwhile is dropped above.
  transport_.reset();
  // Read before Apply moves the phase, because the choice below depends on where the client stood
  // when the link ended.
  const bool resuming = state() == ClientState::Reconnecting;
  // LinkEndEvent also reads the old phase, so it must come before Apply. With a 20 second limit
  // and the next pause at 4, a try failing 10 seconds after the silence began leaves 20 - 10 - 4 =
  // 6 and gives LinkLost; at 17 seconds it leaves -1 and gives LinkEnded.
  const ClientEvent event = LinkEndEvent(cause);
  if (!Apply(event)) return;
  if (event == ClientEvent::LinkLost) return resuming ? RetryResume() : BeginResume();
  if (resuming) return GiveUpResume(cause);
  EndLink(cause);
}

void NetworkClient::EndLink(DisconnectCause cause) {
  // Remembered because the room is cleared before any event: a listener of leftRoom or
  // disconnected finds no room and no local actor.
  const bool wasRoom = room_.has_value();
  const bool authenticationRefused = cause == DisconnectCause::kAuthenticationFailed;
  resumeToken_.clear();
  room_.reset();
  localActor_ = 0;
  if (wasRoom) leftRoom.Invoke();
  // A refused ticket was already told as an authentication failure.
  if (authenticationRefused && refusalTold_) return;
  disconnected.Invoke(cause);
}

int NetworkClient::GetPing() const {
  // Zero means no link as well as no answer yet, so it must not be read as a very fast link.
  return transport_ ? static_cast<int>(transport_->RoundTripMs()) : 0;
}

void NetworkClient::Send(const protocol::ClientMessage& message) {
  if (!transport_) return;
  // Noted under the current attempt, which is also what waiting_ asks about.
  answers_.Sent(message, attempt_);
  // Vehicle states go unreliably on a channel of their own, so a lost one is not sent again and
  // cannot hold up the ordered, reliable messages.
  const bool state = std::holds_alternative<protocol::SendVehicleState>(message);
  transport_->Send(protocol::Encode(message),
                   state ? protocol::kVehicleStateChannel : protocol::kReliableChannel, !state);
}

// The phase does not move here but when LobbyJoined arrives. LeaveLobby differs: it moves the
// phase at once and sends only if that was allowed.
void NetworkClient::JoinLobby() {
  if (IsConnectedAndReady()) Send(protocol::JoinLobby{});
}
void NetworkClient::LeaveLobby() {
  if (Apply(ClientEvent::LeaveLobby)) Send(protocol::LeaveLobby{});
}
// An ignored call raises no failure event, so a caller that waits for createdRoom or
// createRoomFailed must know the client is connected first.
void NetworkClient::CreateRoom(protocol::CreateRoom request) {
  if (IsConnectedAndReady()) Send(std::move(request));
}
void NetworkClient::JoinRoom(const std::string& name, const std::string& password) {
  if (IsConnectedAndReady()) Send(protocol::JoinRoom{.name = name, .password = password});
}
void NetworkClient::LeaveRoom(bool keepSeat) {
  // Both tests are needed: during a resume room_ is still there but the client is not connected,
  // and in the lobby it is the other way round. The room stays until the service sends LeftRoom.
  if (IsConnectedAndReady() && room_) Send(protocol::LeaveRoom{.keepSeat = keepSeat});
}
void NetworkClient::SetRoomOpen(bool open) {
  if (IsConnectedAndReady() && room_) Send(protocol::SetRoomOpen{.open = open});
}
void NetworkClient::LoadLevel(int sceneIndex) {
  // Loads nothing by itself: the room's scene index changes when SceneLoaded comes back, and
  // SyncScene acts on that.
  if (IsConnectedAndReady() && room_) Send(protocol::LoadScene{.sceneIndex = sceneIndex});
}
void NetworkClient::SetLocalPlayerProperties(protocol::PropertyTable update) {
  if (!IsConnectedAndReady() || !room_) return;
  // The local copy follows at once, as the other players will see it.
  if (auto it = room_->players.find(localActor_); it != room_->players.end())
    for (const auto& [key, value] : update) it->second.properties[key] = value;
  // Moves the table away, so the local copy above has to be made first. No playerPropertiesUpdate
  // is raised for it here.
  Send(protocol::SetPlayerProperties{.targetActor = localActor_, .properties = std::move(update)});
}
void NetworkClient::RemoteCallToAll(std::string method,
                                    std::vector<protocol::PropertyValue> arguments) {
  if (IsConnectedAndReady() && room_)
    Send(protocol::RemoteCall{.method = std::move(method), .arguments = std::move(arguments)});
}
void NetworkClient::Instantiate(std::string resourcePath, protocol::Vec3 position,
                                protocol::Quat rotation) {
  if (IsConnectedAndReady() && room_)
    Send(protocol::InstantiateVehicle{
        .resourcePath = std::move(resourcePath), .position = position, .rotation = rotation});
}
void NetworkClient::DestroyObject(std::uint32_t objectId) {
  if (IsConnectedAndReady() && room_) Send(protocol::DestroyObject{.objectId = objectId});
}
void NetworkClient::SendVehicleState(std::uint32_t objectId, const protocol::VehicleState& state) {
  if (IsConnectedAndReady() && room_)
    Send(protocol::SendVehicleState{.objectId = objectId, .state = state});
}

// The pointer leads into room_, so it holds only until that player leaves or the room is replaced
// or cleared; don't keep it across frames.
const RoomPlayer* NetworkClient::Player(std::int32_t actor) const {
  if (!room_) return nullptr;
  auto it = room_->players.find(actor);
  return it == room_->players.end() ? nullptr : &it->second;
}

void NetworkClient::AwaitRoomScene() {
  // Tried at once because the room may already have its scene. If not, the client stays armed, and
  // RoomJoined or SceneLoaded tries again.
  if (Apply(ClientEvent::AwaitRoomScene)) SyncScene();
}

void NetworkClient::SyncScene() {
  // A negative index means the room has no scene yet. Returning before Apply keeps the client
  // armed: with -1 nothing happens, and a later SceneLoaded with 3 loads scene 3.
  if (!automaticallySyncScene || !room_ || room_->sceneIndex < 0) return;
  if (!Apply(ClientEvent::RoomSceneKnown)) return;
  levelLoading_ = engine::Scenes::LoadInBackground(room_->sceneIndex);
}

void NetworkClient::SetLinkCut(bool cut) {
  linkCut_ = cut;
  if (transport_) transport_->SetLinkCut(cut);
}

void NetworkClient::Handle(protocol::Welcome& m) {
  const bool resuming = state() == ClientState::Reconnecting;
  // On false, HandleResumeWelcome has already given the seat up and raised the events, so nothing
  // here may touch the phase again.
  if (resuming && !HandleResumeWelcome(m)) return;
  if (!Apply(ClientEvent::Welcomed)) return;
  // Replaced on a resume too, so that the next loss uses the secret of the latest Welcome.
  resumeToken_ = std::move(m.resumeToken);
  if (resuming) return;  // the same connection carries on
  instanceId_ = m.instanceId;
  playerId_ = m.playerId;
  // A nickname the game has already set wins over the service's.
  if (nickName.empty()) nickName = m.nickname;
  connectedToMaster.Invoke();
}

void NetworkClient::Handle(protocol::HelloRefused& m) {
  // A refused resume ends in the link's end, which the game hears as its disconnection.
  if (!Apply(ClientEvent::HelloRefused)) return;
  // Other causes raise nothing here; they are heard as disconnected when the link ends.
  // refusalTold_ then keeps EndLink from telling an authentication failure twice.
  if (static_cast<DisconnectCause>(m.cause) != DisconnectCause::kAuthenticationFailed) return;
  refusalTold_ = true;
  customAuthenticationFailed.Invoke(m.message);
}

void NetworkClient::Handle(protocol::RoomJoined& m) {
  // The same message brings a new room and the snapshot after a resume. Only the phase tells them
  // apart, so it is read before Apply changes it.
  const bool resumed =
      phase_ == ClientPhase::SeatTakenBack || phase_ == ClientPhase::SeatTakenBackAwaitingRoomScene;
  if (!Apply(ClientEvent::RoomJoined)) return;
  CurrentRoom room{.name = m.name,
                   .maxPlayers = m.maxPlayers,
                   .open = m.open,
                   .hostActor = m.hostActor,
                   .sceneIndex = m.sceneIndex,
                   .properties = std::move(m.properties),
                   .objects = std::move(m.objects)};
  for (auto& p : m.players) room.players[p.actor] = {p.actor, p.nickname, std::move(p.properties)};
  // Reconcile compares with the old room and needs room_ to hold one. localActor_ is left alone,
  // since the seat is the same.
  if (resumed && room_) {
    Reconcile(std::move(room));
    // A load that waited through the loss goes on with the room as it is now.
    return SyncScene();
  }
  room_ = std::move(room);
  localActor_ = m.localActor;
  // A creator hears createdRoom and then joinedRoom, both with the room and local actor in place.
  // SyncScene comes last, so a listener that arms it in these events is still served.
  if (m.created) createdRoom.Invoke();
  joinedRoom.Invoke();
  SyncScene();
}

void NetworkClient::Handle(protocol::OperationFailed& m) {
  using protocol::ClientKind;
  // `request` carries the kind of the message that failed; whatever is neither a create nor a join
  // goes to operationFailed.
  if (m.request == ClientKind<protocol::CreateRoom>())
    createRoomFailed.Invoke(m.code, m.message);
  else if (m.request == ClientKind<protocol::JoinRoom>())
    joinRoomFailed.Invoke(m.code, m.message);
  else
    operationFailed.Invoke(m.code, m.message);
}

void NetworkClient::Deliver(protocol::ServerMessage message) {
  using namespace protocol;
  // Comes before the message is handled, so it gets the local actor as it was: LeftRoom would
  // already have set it to 0.
  answers_.Received(message, localActor_);
  std::visit(
      [this](auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, Welcome> || std::is_same_v<T, HelloRefused> ||
                      std::is_same_v<T, RoomJoined> || std::is_same_v<T, OperationFailed>) {
          Handle(m);
        } else if constexpr (std::is_same_v<T, LobbyJoined>) {
          if (Apply(ClientEvent::LobbyJoined)) joinedLobby.Invoke();
        } else if constexpr (std::is_same_v<T, RoomListUpdate>) {
          roomListUpdate.Invoke(m.rooms);
        } else if constexpr (std::is_same_v<T, PlayerEntered>) {
          if (!room_) return;
          // An actor already listed is overwritten rather than doubled, and playerEntered is
          // raised again.
          RoomPlayer& p = room_->players[m.player.actor];
          p = {m.player.actor, m.player.nickname, std::move(m.player.properties)};
          playerEntered.Invoke(p);
        } else if constexpr (std::is_same_v<T, PlayerLeft>) {
          if (!room_) return;
          auto it = room_->players.find(m.actor);
          if (it == room_->players.end()) return;
          // Taken out before the erase, so listeners get the player's last data while Player()
          // already returns null for that actor.
          const RoomPlayer gone = std::move(it->second);
          room_->players.erase(it);
          playerLeft.Invoke(gone);
        } else if constexpr (std::is_same_v<T, HostChanged>) {
          if (room_) room_->hostActor = m.hostActor;
        } else if constexpr (std::is_same_v<T, PlayerPropertiesChanged>) {
          if (!room_) return;
          auto it = room_->players.find(m.actor);
          if (it == room_->players.end()) return;
          // Merged key by key: with a and b known, an update of b leaves a as it was. Listeners
          // get the full player and, separately, just the keys that changed.
          for (const auto& [key, value] : m.properties) it->second.properties[key] = value;
          playerPropertiesUpdate.Invoke(it->second, m.properties);
        } else if constexpr (std::is_same_v<T, RoomPropertiesChanged>) {
          if (room_)
            for (const auto& [key, value] : m.properties) room_->properties[key] = value;
        } else if constexpr (std::is_same_v<T, RoomOpenChanged>) {
          if (room_) room_->open = m.open;
        } else if constexpr (std::is_same_v<T, SceneLoaded>) {
          if (!room_) return;
          // Stored before SyncScene, which reads it. Listeners of sceneLoaded run before that load
          // is started.
          room_->sceneIndex = m.sceneIndex;
          sceneLoaded.Invoke(m.sceneIndex);
          SyncScene();
        } else if constexpr (std::is_same_v<T, ObjectInstantiated>) {
          if (!room_) return;
          room_->objects.push_back(m.object);
          // Passes the message's own object, not the list's element, because a listener that makes
          // the list grow would leave a reference into it dangling.
          objectInstantiated.Invoke(m.object);
        } else if constexpr (std::is_same_v<T, ObjectDestroyed>) {
          if (!room_) return;
          std::erase_if(room_->objects,
                        [&](const ObjectInfo& o) { return o.objectId == m.objectId; });
          // Raised even when the id was not in the list, so listeners must accept an unknown one.
          objectDestroyed.Invoke(m.objectId);
        } else if constexpr (std::is_same_v<T, VehicleStates>) {
          // Another client's numbers are outside input: an implausible state is dropped.
          std::erase_if(m.states, [](const ObjectState& s) { return !IsPlausible(s.state); });
          if (room_) vehicleStates.Invoke(m);
        } else if constexpr (std::is_same_v<T, RemoteCallRelayed>) {
          if (room_) remoteCall.Invoke(m.senderActor, m.method, m.arguments);
        } else if constexpr (std::is_same_v<T, LeftRoom>) {
          const bool was = room_.has_value();
          // With the room gone, a link lost later is a plain disconnection: LinkEndEvent wants a
          // room as well as the resume secret. EndLink will then not raise leftRoom a second time.
          room_.reset();
          localActor_ = 0;
          if (was) leftRoom.Invoke();
        }
      },
      message);
}

}  // namespace gravelon

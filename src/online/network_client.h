#pragma once
// The game's networking client: one connection to a room service that outlives scene
// loads (it sits on a keep-alive object). Connecting fetches a room ticket from the
// accounts server, then says hello over the transport. Everything the service sends is
// decoded on the transport's thread and delivered here, on the main thread, at the start
// of the next frame; the events below are raised there. A link lost while in a room is
// not a disconnection at once: the client reconnects with a fresh ticket and takes its
// seat back (network_client_resume.cpp), and only when that fails in time does the
// disconnection follow. Where the client stands is one ClientPhase, moved only as
// NextClientPhase allows (client_state.h). Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/real_time_waits.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/session_resets.h"
#include "online/client_state.h"
#include "online/net_transport.h"
#include "online/room_answers.h"
#include "protocol/client_messages.h"
#include "protocol/error_codes.h"
#include "protocol/server_messages.h"

namespace gravelon {

// A player of the current room as the client last heard of it.
struct RoomPlayer {
  std::int32_t actor = 0;
  std::string nickname;
  protocol::PropertyTable properties;
};

// The room the client is in.
struct CurrentRoom {
  std::string name;
  std::int32_t maxPlayers = 0;
  bool open = true;
  std::int32_t hostActor = 0;
  std::int32_t sceneIndex = -1;
  protocol::PropertyTable properties;
  std::map<std::int32_t, RoomPlayer> players;  // by actor number, in joining order
  std::vector<protocol::ObjectInfo> objects;   // networked objects present at the join
};

class NetworkClient : public engine::Component {
 public:
  static inline NetworkClient* manage = nullptr;
  static inline const bool manageReset_ =
      engine::SessionResets::Add("NetworkClient::manage", [] { manage = nullptr; });

  // The running session's client, made on first use on a keep-alive object.
  static NetworkClient& Get();
  // Silence after which the link is given up, in milliseconds: short, so that a dead
  // server or network is noticed quickly and the seat resumed while it is still held.
  static inline std::uint32_t linkTimeoutMs = 5000;
  // Seconds from the start of the silence that lost a link in a room until the client
  // stops trying to take its seat back and counts it as a disconnection (the server
  // keeps the seat as long).
  static inline float resumeGiveUpSeconds = 20;

  void OnDestroyed() override;

  // --- connection
  // The region code the next connection uses ("us" unless chosen).
  std::string fixedRegion = "us";
  // The local player's nickname, sent to the room with its properties.
  std::string nickName;
  ClientState state() const { return ConnectionOf(phase_); }
  ClientPhase phase() const { return phase_; }
  bool IsConnectedAndReady() const { return state() == ClientState::Connected; }
  bool InLobby() const { return phase_ == ClientPhase::InLobby; }
  bool InRoom() const { return room_.has_value(); }
  // Starts connecting with the fixed region. False (and nothing changes) while a
  // connection is up or under way.
  bool ConnectUsingSettings();
  void Disconnect();
  // The round trip to the room service in milliseconds.
  int GetPing() const;
  // The room service run this client is welcomed by (empty before the first welcome).
  const std::string& serverInstance() const { return instanceId_; }
  const std::string& playerId() const { return playerId_; }

  // --- lobby and rooms (each is ignored unless connected)
  void JoinLobby();
  void LeaveLobby();
  void CreateRoom(protocol::CreateRoom request);
  void JoinRoom(const std::string& name, const std::string& password);
  void LeaveRoom(bool keepSeat);
  void SetRoomOpen(bool open);
  void LoadLevel(int sceneIndex);
  // One update of the local player's properties (the keys given, the others kept).
  void SetLocalPlayerProperties(protocol::PropertyTable update);
  void RemoteCallToAll(std::string method, std::vector<protocol::PropertyValue> arguments);
  void Instantiate(std::string resourcePath, protocol::Vec3 position, protocol::Quat rotation);
  void DestroyObject(std::uint32_t objectId);
  void SendVehicleState(std::uint32_t objectId, const protocol::VehicleState& state);

  // Automatic scene synchronisation: once armed by AwaitRoomScene (the lobby's load, in a
  // room or joining one), the client loads the scene of its room as soon as the room has
  // one, then disarms.
  bool automaticallySyncScene = false;
  void AwaitRoomScene();
  // The load that the synchronisation started last; null before any.
  const std::shared_ptr<engine::SceneLoad>& levelLoading() const { return levelLoading_; }

  const CurrentRoom* room() const { return room_ ? &*room_ : nullptr; }
  std::int32_t localActor() const { return localActor_; }
  // A player of the room, or null (gone, or never there).
  const RoomPlayer* Player(std::int32_t actor) const;

  // --- events, raised on the main thread
  engine::Event<> connectedToMaster;
  engine::Event<protocol::DisconnectCause> disconnected;
  engine::Event<const std::string&> customAuthenticationFailed;
  engine::Event<> joinedLobby;
  engine::Event<const std::vector<protocol::RoomListing>&> roomListUpdate;
  engine::Event<> createdRoom;
  engine::Event<> joinedRoom;
  engine::Event<std::int32_t, const std::string&> createRoomFailed;
  engine::Event<std::int32_t, const std::string&> joinRoomFailed;
  engine::Event<const RoomPlayer&> playerEntered;
  engine::Event<const RoomPlayer&> playerLeft;  // the player as last known, already gone
  engine::Event<> leftRoom;
  engine::Event<const RoomPlayer&, const protocol::PropertyTable&> playerPropertiesUpdate;
  engine::Event<std::int32_t, const std::string&, const std::vector<protocol::PropertyValue>&>
      remoteCall;  // sender actor (stamped by the server), method, arguments
  engine::Event<const protocol::ObjectInfo&> objectInstantiated;
  engine::Event<std::uint32_t> objectDestroyed;
  engine::Event<const protocol::VehicleStates&> vehicleStates;
  engine::Event<std::int32_t> sceneLoaded;
  engine::Event<std::int32_t, const std::string&> operationFailed;  // other refusals

  // A fault a test asks for: the link, and every link made to resume, stops carrying
  // anything until restored.
  void SetLinkCut(bool cut);

 private:
  // Puts `event` to the phase (NextClientPhase); false, and nothing changes, when the
  // phase refuses it.
  bool Apply(ClientEvent event);
  engine::Sequence ConnectSequence(std::uint64_t attempt);
  void Send(const protocol::ClientMessage& message);
  void Deliver(protocol::ServerMessage message);
  void OnLinkEnded(protocol::DisconnectCause cause);
  void Handle(protocol::Welcome& m);
  void Handle(protocol::HelloRefused& m);
  void Handle(protocol::RoomJoined& m);
  void Handle(protocol::OperationFailed& m);
  // The end of a connection, once the phase is Disconnected: the room and the resume
  // secret go, the events follow.
  void EndLink(protocol::DisconnectCause cause);
  // Resuming a seat (network_client_resume.cpp).
  // What the end of a link with `cause` is: LinkLost when another try at the seat is
  // worth it, otherwise LinkEnded.
  ClientEvent LinkEndEvent(protocol::DisconnectCause cause) const;
  void BeginResume();
  void RetryResume();
  engine::Sequence RetryAfter(float seconds, std::uint64_t attempt);
  engine::Sequence ResumeDeadline(std::uint64_t loss);
  void GiveUpResume(protocol::DisconnectCause cause);
  bool HandleResumeWelcome(const protocol::Welcome& m);
  // The room as the resumed seat finds it: what changed meanwhile is raised as events.
  void Reconcile(CurrentRoom fresh);

  ClientPhase phase_ = ClientPhase::PeerCreated;
  std::unique_ptr<NetTransport> transport_;
  std::uint64_t attempt_ = 0;  // the connection that the link's reports belong to
  bool refusalTold_ = false;   // the hello's refusal was raised as an authentication failure
  bool linkCut_ = false;
  std::string instanceId_, playerId_;
  // The Welcome's secret that takes this seat back over a new link; never logged.
  std::string resumeToken_;
  std::uint64_t lossCount_ = 0;  // which loss the deadline belongs to
  double lostAt_ = 0;            // realtime of the loss
  float retryDelay_ = 0;         // seconds before the next try, doubling
  std::optional<CurrentRoom> room_;
  std::int32_t localActor_ = 0;
  std::shared_ptr<engine::SceneLoad> levelLoading_;
  void SyncScene();

  RoomAnswers answers_;
  // The room service is waited on while a link is being made, taken back or closed, and
  // while a request has no answer yet.
  engine::RealTimeWatch waiting_{[this] {
    const ClientState s = state();
    return s == ClientState::Connecting || s == ClientState::Reconnecting ||
           s == ClientState::Disconnecting || answers_.Awaiting(attempt_);
  }};
};

}  // namespace gravelon

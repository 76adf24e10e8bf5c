#pragma once
// What a game client sends to the room service, one struct per kind. Kinds are numbered
// in client_message_kind order; new kinds go at the end, and new fields at the end of a
// kind (an older decoder ignores them, a newer one sees the defaults).
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "protocol/property_value.h"
#include "protocol/vehicle_state.h"

namespace protocol {

// The first message of every connection; nothing else is read before its answer.
struct Hello {
  std::uint32_t protocolVersion = 0;
  std::string ticket;  // the accounts server's room ticket, used once
  // Non-empty: take back the seat a lost link left, with the secret of its Welcome.
  std::string resumeToken;
};

struct JoinLobby {};
struct LeaveLobby {};

struct CreateRoom {
  std::string name;
  std::int32_t maxPlayers = 0;  // 5, 10 or 15; 0 = unset (15)
  bool open = true;
  bool visible = true;
  PropertyTable properties;             // the room's custom properties
  std::vector<std::string> listedKeys;  // which of them the lobby lists with the room
};

struct JoinRoom {
  std::string name;
  std::string password;  // compared with the room's "" property when that is set
};

struct LeaveRoom {
  bool keepSeat = false;  // the leave's become-inactive flag
};

struct SetPlayerProperties {
  std::int32_t targetActor = 0;  // must be the sender's own actor number
  PropertyTable properties;
};

struct SetRoomProperties {
  PropertyTable properties;
};

struct SetRoomOpen {
  bool open = true;
};

struct LoadScene {
  std::int32_t sceneIndex = 0;
};

struct InstantiateVehicle {
  std::string resourcePath;
  Vec3 position;
  Quat rotation;
};

struct DestroyObject {
  std::uint32_t objectId = 0;
};

struct SendVehicleState {
  std::uint32_t objectId = 0;
  VehicleState state;
};

struct RemoteCall {
  std::string method;
  std::vector<PropertyValue> arguments;
};

struct Ping {
  std::uint64_t clientTimeMicros = 0;
};

using ClientMessage =
    std::variant<Hello, JoinLobby, LeaveLobby, CreateRoom, JoinRoom, LeaveRoom, SetPlayerProperties,
                 SetRoomProperties, SetRoomOpen, LoadScene, InstantiateVehicle, DestroyObject,
                 SendVehicleState, RemoteCall, Ping>;

}  // namespace protocol

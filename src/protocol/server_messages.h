#pragma once
// What the room service sends to a game client, one struct per kind. The same growth
// rules as the client's messages hold: kinds and fields are only added at the end.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "protocol/property_value.h"
#include "protocol/vehicle_state.h"

namespace protocol {

struct Welcome {
  std::string instanceId;  // this run of the room service
  std::string playerId;
  std::string nickname;  // as the ticket states it
  // A secret bound to this player on this run: a later hello that presents it (with a
  // ticket of the same player) takes back the seat this connection leaves when its
  // link is lost. Never shown or logged.
  std::string resumeToken;
  bool resumed = false;  // this connection took back a held seat; the room's snapshot follows
};

// The hello was refused; the connection ends right after. An authentication failure
// reaches the game as its "custom authentication failed" event with `message`.
struct HelloRefused {
  std::uint32_t cause = 0;  // a DisconnectCause
  std::string message;
};

struct LobbyJoined {};

struct RoomListing {
  std::string name;
  std::int32_t playerCount = 0;
  std::int32_t maxPlayers = 0;
  bool open = true;
  bool visible = true;
  bool removed = false;  // gone from the list: the room closed for good
  PropertyTable listedProperties;
};

// The rooms that changed since the last update (all rooms on entering the lobby).
struct RoomListUpdate {
  std::vector<RoomListing> rooms;
};

struct PlayerInfo {
  std::int32_t actor = 0;  // the player's number in the room, from 1
  std::string nickname;
  PropertyTable properties;
};

struct ObjectInfo {
  std::uint32_t objectId = 0;
  std::int32_t ownerActor = 0;
  std::string resourcePath;
  Vec3 position;
  Quat rotation;
};

struct RoomJoined {
  bool created = false;  // this client created the room
  std::string name;
  std::int32_t localActor = 0;
  std::int32_t hostActor = 0;  // the room host (master client)
  std::int32_t maxPlayers = 0;
  bool open = true;
  bool visible = true;
  std::int32_t sceneIndex = -1;  // -1 until the host loads a scene
  PropertyTable properties;
  std::vector<PlayerInfo> players;
  std::vector<ObjectInfo> objects;
};

// An operation failed: `request` is the client message kind it answers.
struct OperationFailed {
  std::uint32_t request = 0;
  std::int32_t code = 0;
  std::string message;
};

struct PlayerEntered {
  PlayerInfo player;
};

struct PlayerLeft {
  std::int32_t actor = 0;
  bool keptSeat = false;
};

struct HostChanged {
  std::int32_t hostActor = 0;
};

struct PlayerPropertiesChanged {
  std::int32_t actor = 0;
  PropertyTable properties;  // only the keys of the update
};

struct RoomPropertiesChanged {
  PropertyTable properties;
};

struct RoomOpenChanged {
  bool open = true;
};

struct SceneLoaded {
  std::int32_t sceneIndex = 0;
};

struct ObjectInstantiated {
  ObjectInfo object;
};

struct ObjectDestroyed {
  std::uint32_t objectId = 0;
};

struct ObjectState {
  std::uint32_t objectId = 0;
  VehicleState state;
};

// One tick's vehicle states for a room, one packet per client per tick.
struct VehicleStates {
  std::uint32_t tick = 0;
  std::uint64_t serverTimeMicros = 0;  // when the tick was due, on the server's clock
  std::vector<ObjectState> states;
};

// A remote call relayed to every player of the room; the server sets the sender.
struct RemoteCallRelayed {
  std::int32_t senderActor = 0;
  std::string method;
  std::vector<PropertyValue> arguments;
};

struct Pong {
  std::uint64_t clientTimeMicros = 0;
  std::uint64_t serverTimeMicros = 0;
};

struct LeftRoom {};

using ServerMessage =
    std::variant<Welcome, HelloRefused, LobbyJoined, RoomListUpdate, RoomJoined, OperationFailed,
                 PlayerEntered, PlayerLeft, HostChanged, PlayerPropertiesChanged,
                 RoomPropertiesChanged, RoomOpenChanged, SceneLoaded, ObjectInstantiated,
                 ObjectDestroyed, VehicleStates, RemoteCallRelayed, Pong, LeftRoom>;

}  // namespace protocol

/*
 * Lists, for each message and each struct nested in one, the members that travel and their order.
 * Every overload hands its members to `io` in a single call, so the same list drives both
 * directions and the two cannot drift apart. The position in the list is what identifies a field
 * here: no name or tag is passed along. Messages without fields still have an overload, so generic
 * code can treat every kind alike.
 */
#pragma once
// Each message's fields in wire order, written once for both the encoder and the
// decoder: `io(a, b, c)` writes or reads an array of those fields.
#include "protocol/client_messages.h"
#include "protocol/server_messages.h"

namespace protocol::wire {

// The parameter is a non-const reference because the decoder fills the members in place; an
// encoder therefore needs a non-const object too. SendVehicleState and ObjectState both carry this
// struct, so a change to this list alters what clients send as well as what the server sends.
template <class IO>
void Fields(IO& io, VehicleState& m) {
  io(m.position, m.rotation, m.velocity, m.angularVelocity, m.steer, m.throttle, m.trick, m.flags,
     m.senderMs);
}

// Client messages.
template <class IO>
void Fields(IO& io, Hello& m) {
  io(m.protocolVersion, m.ticket, m.resumeToken);
}
template <class IO>
void Fields(IO& io, JoinLobby&) {
  // The empty call keeps the shape of the other overloads; the message consists of its kind alone.
  io();
}
template <class IO>
void Fields(IO& io, LeaveLobby&) {
  io();
}
template <class IO>
void Fields(IO& io, CreateRoom& m) {
  // `open` and `visible` have neighbouring places; where two neighbours share a type, swapping
  // them still compiles but changes the meaning of the bytes for a peer built with the old order.
  io(m.name, m.maxPlayers, m.open, m.visible, m.properties, m.listedKeys);
}
template <class IO>
void Fields(IO& io, JoinRoom& m) {
  io(m.name, m.password);
}
template <class IO>
void Fields(IO& io, LeaveRoom& m) {
  io(m.keepSeat);
}
template <class IO>
void Fields(IO& io, SetPlayerProperties& m) {
  io(m.targetActor, m.properties);
}
template <class IO>
void Fields(IO& io, SetRoomProperties& m) {
  io(m.properties);
}
template <class IO>
void Fields(IO& io, SetRoomOpen& m) {
  io(m.open);
}
template <class IO>
void Fields(IO& io, LoadScene& m) {
  io(m.sceneIndex);
}
template <class IO>
void Fields(IO& io, InstantiateVehicle& m) {
  io(m.resourcePath, m.position, m.rotation);
}
template <class IO>
void Fields(IO& io, DestroyObject& m) {
  io(m.objectId);
}
template <class IO>
void Fields(IO& io, SendVehicleState& m) {
  io(m.objectId, m.state);
}
template <class IO>
void Fields(IO& io, RemoteCall& m) {
  io(m.method, m.arguments);
}
template <class IO>
void Fields(IO& io, Ping& m) {
  io(m.clientTimeMicros);
}

// Server messages.
template <class IO>
void Fields(IO& io, Welcome& m) {
  io(m.instanceId, m.playerId, m.nickname, m.resumeToken, m.resumed);
}
template <class IO>
void Fields(IO& io, HelloRefused& m) {
  // The cause is a plain 32-bit number in the struct, so `io` sees an integer and not the enum.
  io(m.cause, m.message);
}
template <class IO>
void Fields(IO& io, LobbyJoined&) {
  io();
}
template <class IO>
void Fields(IO& io, RoomListing& m) {
  // Not a ServerMessage alternative of its own: it travels as an element of RoomListUpdate.
  io(m.name, m.playerCount, m.maxPlayers, m.open, m.visible, m.removed, m.listedProperties);
}
template <class IO>
void Fields(IO& io, RoomListUpdate& m) {
  io(m.rooms);
}
// Shared by RoomJoined's player list and PlayerEntered, so a field added here changes both
// messages.
template <class IO>
void Fields(IO& io, PlayerInfo& m) {
  io(m.actor, m.nickname, m.properties);
}
// Shared in the same way by RoomJoined's object list and ObjectInstantiated.
template <class IO>
void Fields(IO& io, ObjectInfo& m) {
  io(m.objectId, m.ownerActor, m.resourcePath, m.position, m.rotation);
}
template <class IO>
void Fields(IO& io, RoomJoined& m) {
  // A member added to the struct but left out of this call would still compile, yet never travel.
  io(m.created, m.name, m.localActor, m.hostActor, m.maxPlayers, m.open, m.visible, m.sceneIndex,
     m.properties, m.players, m.objects);
}
template <class IO>
void Fields(IO& io, OperationFailed& m) {
  io(m.request, m.code, m.message);
}
template <class IO>
void Fields(IO& io, PlayerEntered& m) {
  io(m.player);
}
template <class IO>
void Fields(IO& io, PlayerLeft& m) {
  io(m.actor, m.keptSeat);
}
template <class IO>
void Fields(IO& io, HostChanged& m) {
  io(m.hostActor);
}
template <class IO>
void Fields(IO& io, PlayerPropertiesChanged& m) {
  io(m.actor, m.properties);
}
template <class IO>
void Fields(IO& io, RoomPropertiesChanged& m) {
  io(m.properties);
}
template <class IO>
void Fields(IO& io, RoomOpenChanged& m) {
  io(m.open);
}
template <class IO>
void Fields(IO& io, SceneLoaded& m) {
  io(m.sceneIndex);
}
template <class IO>
void Fields(IO& io, ObjectInstantiated& m) {
  io(m.object);
}
template <class IO>
void Fields(IO& io, ObjectDestroyed& m) {
  io(m.objectId);
}
// The element of VehicleStates, and like the other nested structs not a message by itself.
template <class IO>
void Fields(IO& io, ObjectState& m) {
  io(m.objectId, m.state);
}
template <class IO>
void Fields(IO& io, VehicleStates& m) {
  io(m.tick, m.serverTimeMicros, m.states);
}
template <class IO>
void Fields(IO& io, RemoteCallRelayed& m) {
  io(m.senderActor, m.method, m.arguments);
}
template <class IO>
void Fields(IO& io, Pong& m) {
  io(m.clientTimeMicros, m.serverTimeMicros);
}
template <class IO>
void Fields(IO& io, LeftRoom&) {
  io();
}

}  // namespace protocol::wire

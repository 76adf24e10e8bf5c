#pragma once
// One room: its members, its host, its properties, its scene and its networked
// vehicles. Every request from a member goes through here, so the room's authority
// rules live in one place. Lives from its creation until its last member leaves.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "protocol/client_messages.h"
#include "protocol/server_messages.h"
#include "server/rooms/connection.h"
#include "server/rooms/outbox.h"

namespace server::rooms {

// Open rooms take joiners; closed ones refuse them ("running"); a room whose last
// member left is disbanded and only waits to be listed as removed.
enum class RoomState { kOpen, kClosed, kDisbanded };

struct RoomSettings {
  std::string name;
  std::int32_t maxPlayers = 15;
  bool open = true;
  bool visible = true;
  protocol::PropertyTable properties;
  std::vector<std::string> listedKeys;
};

class Room {
 public:
  // `relaySlot`: which of the tick's slots sends this room's vehicle states.
  Room(RoomSettings settings, std::uint32_t relaySlot);

  const std::string& name() const { return settings_.name; }
  RoomState state() const { return state_; }
  std::uint32_t relaySlot() const { return relaySlot_; }
  bool full() const { return static_cast<std::int32_t>(members_.size()) >= settings_.maxPlayers; }
  // The password joiners must give: the "" property when it is a non-empty string.
  const std::string* password() const;
  // A member connection of the same account, if any.
  const Connection* MemberWithPlayerId(const std::string& playerId) const;
  const std::vector<Connection*>& members() const { return members_; }
  protocol::RoomListing Listing() const;

  // Membership. Join answers the joiner with the room's snapshot and tells the others.
  void Join(Connection& joiner, bool created, Outbox& out);
  void Leave(Connection& leaver, bool keepSeat, Outbox& out);
  // The snapshot again, for a member that asks to join the room it is in.
  void SendSnapshot(Connection& to, bool created, Outbox& out) const;

  // Requests of a member; each refused one answers the sender alone.
  void SetPlayerProperties(Connection& from, protocol::SetPlayerProperties& request, Outbox& out);
  void SetProperties(Connection& from, protocol::SetRoomProperties& request, Outbox& out);
  void SetOpen(Connection& from, bool open, Outbox& out);
  void LoadScene(Connection& from, std::int32_t sceneIndex, Outbox& out);
  void Instantiate(Connection& from, protocol::InstantiateVehicle& request, std::uint32_t objectId,
                   Outbox& out);
  void Destroy(Connection& from, std::uint32_t objectId, Outbox& out);
  void UpdateVehicle(Connection& from, const protocol::SendVehicleState& update, Outbox& out);
  void Call(Connection& from, protocol::RemoteCall& call, Outbox& out);

  // Sends the vehicle states that changed since the last tick, one packet per member.
  void FlushVehicleStates(std::uint32_t tick, std::uint64_t nowMicros, Outbox& out);
  // Whether the lobby's listing changed since the last call (and forgets it).
  bool TakeListingChanged();

 private:
  struct NetworkedObject {
    protocol::ObjectInfo info;
    protocol::VehicleState latest;
    bool changed = false;
  };

  Connection* host() const { return members_.empty() ? nullptr : members_.front(); }
  bool IsHost(const Connection& c) const { return host() == &c; }
  protocol::PlayerInfo InfoOf(const Connection& c) const;
  void Refuse(Connection& to, std::uint32_t request, std::int32_t code, std::string message,
              Outbox& out) const;
  void RemoveObjectsOf(std::int32_t actor, Outbox& out);

  RoomSettings settings_;
  std::uint32_t relaySlot_;
  RoomState state_;
  std::int32_t sceneIndex_ = -1;
  std::int32_t nextActor_ = 1;
  // Oldest first: the front is the host (the creator, then the oldest member).
  std::vector<Connection*> members_;
  std::map<std::uint32_t, NetworkedObject> objects_;
  bool listingChanged_ = true;
};

}  // namespace server::rooms

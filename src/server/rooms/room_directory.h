#pragma once
// All rooms of a service by name, and the lobby: who may create and join what, and the
// room list deltas that lobby members receive.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "protocol/client_messages.h"
#include "server/rooms/outbox.h"
#include "server/rooms/room.h"
#include "server/rooms/room_service_config.h"

namespace server::rooms {

// Each tick is cut into slots and every room sends its vehicle states in its own slot,
// so that the datagrams of all rooms do not leave in one burst (the last room of a
// burst would wait for every other room's sends).
inline constexpr std::uint32_t kRelaySlots = 10;

class RoomDirectory {
 public:
  explicit RoomDirectory(const RoomLimits& limits) : limits_(limits) {}

  void JoinLobby(Connection& c, Outbox& out);
  void LeaveLobby(Connection& c);
  void Create(Connection& c, protocol::CreateRoom& request, Outbox& out);
  void Join(Connection& c, const protocol::JoinRoom& request, Outbox& out);
  void Leave(Connection& c, bool keepSeat, Outbox& out);
  // Properties set outside a room are kept for the next room the player joins.
  void SetPlayerProperties(Connection& c, protocol::SetPlayerProperties& request, Outbox& out);
  // The connection is gone: out of its room and the lobby, at once.
  void Disconnected(Connection& c, Outbox& out);

  // kRelaySlots times per tick: the vehicle states of the rooms of this slot; in slot 0
  // also the lobby's room list delta. `nowMicros`: when this slot was due.
  void TickSlot(std::uint32_t slotCount, std::uint64_t nowMicros, Outbox& out);

  std::uint32_t NextObjectId() { return ++lastObjectId_; }
  std::size_t roomCount() const { return rooms_.size(); }

 private:
  void SendListings(std::vector<protocol::RoomListing> listings, Outbox& out,
                    Connection* only = nullptr);

  const RoomLimits& limits_;
  std::map<std::string, std::unique_ptr<Room>, std::less<>> rooms_;
  std::vector<Connection*> lobby_;
  // Rooms the lobby was last shown as visible: a hidden room is named only to take it away.
  std::set<std::string, std::less<>> shownInLobby_;
  std::uint32_t lastObjectId_ = 0;
  std::uint32_t roomsCreated_ = 0;
};

}  // namespace server::rooms

/*
 * Keeps the rooms by name and decides who may create or join one before the Room itself changes
 * its members. Create and Join finish their checks before the player leaves its present room or
 * the lobby, so a refusal costs it nothing. Lobby members get a full list on entering and
 * afterwards the changes that TickSlot gathers from the rooms' changed flags. A disbanded room
 * stays in the map until its removal has been gathered or its name is reused. TickSlot expects a
 * counter that rises by one per call, or some rooms would miss their turn to send.
 */
#include "server/rooms/room_directory.h"

#include <algorithm>

#include "protocol/codec.h"
#include "protocol/error_codes.h"
#include "protocol/limits.h"
#include "protocol/property_rules.h"

namespace server::rooms {

using namespace protocol;

namespace {

// Room list updates are cut into messages within the decoders' array limit.
constexpr std::size_t kListingsPerMessage = 200;

void Fail(Connection& c, std::uint32_t request, std::int32_t code, std::string_view message,
          Outbox& out) {
  out.Send(c, OperationFailed{.request = request, .code = code, .message = std::string(message)});
}

bool IsRoomSize(std::int32_t maxPlayers) {
  return std::find(std::begin(kRoomSizes), std::end(kRoomSizes), maxPlayers) !=
         std::end(kRoomSizes);
}

}  // namespace

void RoomDirectory::JoinLobby(Connection& c, Outbox& out) {
  // Joining twice adds no second entry, which would double each update, but it does send the full
  // list again.
  if (!c.inLobby) {
    c.inLobby = true;
    lobby_.push_back(&c);
  }
  out.Send(c, LobbyJoined{});
  std::vector<RoomListing> all;
  for (const auto& [name, room] : rooms_) {
    RoomListing listing = room->Listing();
    if (listing.visible && !listing.removed) all.push_back(std::move(listing));
  }
  SendListings(std::move(all), out, &c);
}

void RoomDirectory::LeaveLobby(Connection& c) {
  // `inLobby` mirrors membership of lobby_, so the search below finds an entry. Without this guard
  // it could return end(), which erase must not be given.
  if (!c.inLobby) return;
  c.inLobby = false;
  lobby_.erase(std::find(lobby_.begin(), lobby_.end(), &c));
}

void RoomDirectory::Create(Connection& c, CreateRoom& request, Outbox& out) {
  constexpr std::uint32_t kRequest = ClientKind<CreateRoom>();
  if (!IsValidRoomName(request.name))
    return Fail(c, kRequest, error_code::kInvalidValue, kRoomNameRuleMessage, out);
  // Zero asks for the default size; other values must be one of the permitted sizes, so 7 is
  // refused.
  const std::int32_t maxPlayers = request.maxPlayers == 0 ? kDefaultMaxPlayers : request.maxPlayers;
  if (!IsRoomSize(maxPlayers))
    return Fail(c, kRequest, error_code::kInvalidValue, "maximum players must be 5, 10 or 15", out);
  std::string why;
  if (!CheckRoomProperties(request.properties, &why))
    return Fail(c, kRequest, error_code::kInvalidValue, why, out);
  if (request.listedKeys.size() > kMaxRoomProperties)
    return Fail(c, kRequest, error_code::kInvalidValue, "too many listed properties", out);
  // A disbanded room does not block its name, but it still counts towards the room limit below
  // until it is erased.
  if (auto it = rooms_.find(request.name);
      it != rooms_.end() && it->second->state() != RoomState::kDisbanded)
    return Fail(c, kRequest, error_code::kRoomNameTaken, request.name, out);
  if (rooms_.size() >= limits_.maxRooms)
    return Fail(c, kRequest, error_code::kRoomLimitReached, "too many rooms", out);

  if (c.room) Leave(c, false, out);
  LeaveLobby(c);
  // A disbanded room of the same name still waits to be listed as removed: list it now.
  if (auto it = rooms_.find(request.name); it != rooms_.end()) {
    // The listing has to be made before the erase destroys the room. Forgetting the name in
    // shownInLobby_ lets the new room start as one not yet shown, so if it is hidden the lobby
    // hears nothing of it.
    SendListings({it->second->Listing()}, out);
    shownInLobby_.erase(request.name);
    rooms_.erase(it);
  }
  // Slots are dealt in turn to spread the sending: the first ten rooms get 0 to 9, the eleventh
  // gets 0 again.
  auto room = std::make_unique<Room>(RoomSettings{.name = request.name,
                                                  .maxPlayers = maxPlayers,
                                                  .open = request.open,
                                                  .visible = request.visible,
                                                  .properties = std::move(request.properties),
                                                  .listedKeys = std::move(request.listedKeys)},
                                     roomsCreated_++ % kRelaySlots);
  // The map takes over the pointer, not the Room, so this reference stays valid after the move.
  Room& created = *room;
  rooms_.emplace(request.name, std::move(room));
  created.Join(c, true, out);
}

void RoomDirectory::Join(Connection& c, const JoinRoom& request, Outbox& out) {
  constexpr std::uint32_t kRequest = ClientKind<JoinRoom>();
  auto it = rooms_.find(request.name);
  if (it == rooms_.end() || it->second->state() == RoomState::kDisbanded)
    return Fail(c, kRequest, error_code::kRoomDoesNotExist, "game does not exist", out);
  Room& room = *it->second;
  // The lobby asks twice for the same join: the first one stands.
  if (c.room == &room) return room.SendSnapshot(c, false, out);
  // A player whose link was lost is still a member, so its account cannot enter a second time
  // while the seat is held.
  if (room.MemberWithPlayerId(c.playerId))
    return Fail(c, kRequest, error_code::kAccountAlreadyInRoom, "already in this room", out);
  if (room.state() == RoomState::kClosed)
    return Fail(c, kRequest, error_code::kRoomClosed, "game closed", out);
  if (room.full()) return Fail(c, kRequest, error_code::kRoomFull, "game full", out);
  // The password is tested last, so a closed or full room says so whatever password was given.
  if (const std::string* password = room.password(); password && *password != request.password)
    return Fail(c, kRequest, error_code::kWrongPassword, "wrong password", out);

  // Leaving may disband the old room but erases nothing from rooms_, so `room` is still valid
  // below.
  if (c.room) Leave(c, false, out);
  LeaveLobby(c);
  room.Join(c, false, out);
}

void RoomDirectory::Leave(Connection& c, bool keepSeat, Outbox& out) {
  if (!c.room)
    return Fail(c, ClientKind<LeaveRoom>(), error_code::kNotInRoom, "not in a room", out);
  c.room->Leave(c, keepSeat, out);
}

void RoomDirectory::SetPlayerProperties(Connection& c, protocol::SetPlayerProperties& request,
                                        Outbox& out) {
  if (c.room) return c.room->SetPlayerProperties(c, request, out);
  std::string why;
  if (!CheckPlayerProperties(request.properties, &why))
    return Fail(c, ClientKind<protocol::SetPlayerProperties>(), error_code::kInvalidValue, why,
                out);
  // The values can be moved because nobody is told yet; the room learns them from the player's
  // entry when it joins.
  for (auto& [key, value] : request.properties) c.properties[key] = std::move(value);
}

void RoomDirectory::Disconnected(Connection& c, Outbox& out) {
  // Calls the room directly, because Leave above would answer a player outside any room with a
  // failure. A second call for the same connection does nothing.
  if (c.room) c.room->Leave(c, false, out);
  LeaveLobby(c);
}

void RoomDirectory::TickSlot(std::uint32_t slotCount, std::uint64_t nowMicros, Outbox& out) {
  // With ten slots, a count of 23 is slot 3 of tick 2, so the rooms of one tick share its number
  // although they send at different moments.
  const std::uint32_t slot = slotCount % kRelaySlots;
  const std::uint32_t tick = slotCount / kRelaySlots;
  for (auto& [name, room] : rooms_)
    if (room->relaySlot() == slot) room->FlushVehicleStates(tick, nowMicros, out);
  if (slot != 0) return;

  std::vector<RoomListing> changed;
  for (auto it = rooms_.begin(); it != rooms_.end();) {
    Room& room = *it->second;
    if (room.TakeListingChanged()) {
      RoomListing listing = room.Listing();
      // A visible room is sent and remembered. One that is hidden or gone is sent once if the
      // lobby had been shown it, to take it away, and otherwise passes in silence.
      const bool shown = listing.visible && !listing.removed;
      if (shown) {
        shownInLobby_.insert(listing.name);
        changed.push_back(std::move(listing));
      } else if (shownInLobby_.erase(listing.name)) {
        changed.push_back(std::move(listing));
      }
    }
    // Erased only after its flag was read: the last Leave sets that flag, so the removal is
    // already in `changed`.
    if (room.state() == RoomState::kDisbanded)
      it = rooms_.erase(it);
    else
      ++it;
  }
  if (!changed.empty()) SendListings(std::move(changed), out);
}

void RoomDirectory::SendListings(std::vector<RoomListing> listings, Outbox& out, Connection* only) {
  if (only == nullptr && lobby_.empty()) return;
  // 450 listings go out as 200, 200 and 50. An empty list still gives one empty message, so
  // someone entering a lobby without rooms gets an answer.
  for (std::size_t first = 0; first < listings.size() || first == 0; first += kListingsPerMessage) {
    const std::size_t last = std::min(listings.size(), first + kListingsPerMessage);
    RoomListUpdate update;
    for (std::size_t i = first; i < last; ++i) update.rooms.push_back(std::move(listings[i]));
    if (only)
      out.Send(*only, update);
    else
      out.SendToAll(lobby_, update);
    if (last == listings.size()) break;
  }
}

}  // namespace server::rooms

/*
 * Applies members' requests to one room and queues the resulting messages on the Outbox passed in.
 * A request is checked before anything changes, so a refused one leaves the room as it was, while
 * an accepted one is sent to the whole member list, its sender included. Authority rests on two
 * things: the front of the member list is the host, and an object belongs to the actor number
 * stored in it. Vehicle states take a slower path: UpdateVehicle only stores the newest, and
 * FlushVehicleStates later sends the changed ones together. Joins are not checked here, so the
 * caller must have done that first.
 */
#include "server/rooms/room.h"

#include <algorithm>
#include <utility>

#include "protocol/codec.h"
#include "protocol/error_codes.h"
#include "protocol/limits.h"
#include "protocol/property_rules.h"
#include "protocol/resource_path.h"

namespace server::rooms {

using namespace protocol;

namespace {
constexpr std::string_view kChatMethod = "SendChat";
// The key SendSnapshot takes out of every player's table. It must match the clients' spelling
// exactly, or decals would travel inside the snapshot again.
const std::string kDecalKey = "BodyDecale";

// The room's properties as players see them: the password stays with the server, and a
// locked room shows only that it is locked.
PropertyTable Shown(PropertyTable properties) {
  // An empty text stays as it is and means no lock. Any other value under this key, even one that
  // is not text, is replaced by the marker. The table came in by value, so settings_ keeps the
  // real password.
  if (auto it = properties.find(""); it != properties.end()) {
    const auto* text = std::get_if<std::string>(&it->second);
    if (!text || !text->empty()) it->second = std::string(kLockedRoomMarker);
  }
  return properties;
}
}  // namespace

// settings_ is declared before state_, so it is already filled when state_ reads it. From then on
// state_ alone says whether the room is open; SetOpen does not touch settings_.open.
Room::Room(RoomSettings settings, std::uint32_t relaySlot)
    : settings_(std::move(settings)),
      relaySlot_(relaySlot),
      state_(settings_.open ? RoomState::kOpen : RoomState::kClosed) {}

// The pointer leads into settings_ and holds only until SetProperties replaces the table. Null
// means that no password is asked for.
const std::string* Room::password() const {
  auto it = settings_.properties.find("");
  if (it == settings_.properties.end()) return nullptr;
  const auto* text = std::get_if<std::string>(&it->second);
  return text && !text->empty() ? text : nullptr;
}

const Connection* Room::MemberWithPlayerId(const std::string& playerId) const {
  for (const Connection* c : members_)
    if (c->playerId == playerId) return c;
  return nullptr;
}

RoomListing Room::Listing() const {
  RoomListing listing{.name = settings_.name,
                      .playerCount = static_cast<std::int32_t>(members_.size()),
                      .maxPlayers = settings_.maxPlayers,
                      .open = state_ == RoomState::kOpen,
                      .visible = settings_.visible,
                      .removed = state_ == RoomState::kDisbanded};
  // A listed key the room does not have is skipped, and a key listed twice is added once. A
  // property set later appears in the listing as soon as it exists.
  for (const std::string& key : settings_.listedKeys) {
    auto it = settings_.properties.find(key);
    if (it != settings_.properties.end()) listing.listedProperties.emplace(key, it->second);
  }
  // The listed keys may include the password's own key, so this table needs the same masking as
  // the full one.
  listing.listedProperties = Shown(std::move(listing.listedProperties));
  return listing;
}

PlayerInfo Room::InfoOf(const Connection& c) const {
  return PlayerInfo{.actor = c.actor, .nickname = c.nickname, .properties = c.properties};
}

void Room::Refuse(Connection& to, std::uint32_t request, std::int32_t code, std::string message,
                  Outbox& out) const {
  out.Send(to, OperationFailed{.request = request, .code = code, .message = std::move(message)});
}

// Actor numbers rise and are not given out again: the creator gets 1, the next joiner 2, and if 2
// leaves the next one gets 3. A newcomer therefore cannot inherit objects or messages meant for
// someone who left. The joiner enters the list before the snapshot is built, because the snapshot
// must contain it and needs a host.
void Room::Join(Connection& joiner, bool created, Outbox& out) {
  joiner.room = this;
  joiner.actor = nextActor_++;
  members_.push_back(&joiner);
  listingChanged_ = true;
  SendSnapshot(joiner, created, out);
  out.SendToAll(members_, PlayerEntered{InfoOf(joiner)}, &joiner);
}

// Needs at least one member, since the host is read without a null check.
void Room::SendSnapshot(Connection& to, bool created, Outbox& out) const {
  RoomJoined snapshot{.created = created,
                      .name = settings_.name,
                      .localActor = to.actor,
                      .hostActor = host()->actor,
                      .maxPlayers = settings_.maxPlayers,
                      .open = state_ == RoomState::kOpen,
                      .visible = settings_.visible,
                      .sceneIndex = sceneIndex_,
                      .properties = Shown(settings_.properties)};
  // Every member may carry a decal of up to the whole message cap: the snapshot leaves
  // them out and each follows as its own update, so that no message outgrows the cap.
  std::vector<PlayerPropertiesChanged> decals;
  for (const Connection* c : members_) {
    PlayerInfo info = InfoOf(*c);
    // This takes the decal out of the copy in `info`; the connection's own table keeps it for
    // later snapshots.
    if (auto decal = info.properties.extract(kDecalKey))
      decals.push_back({.actor = c->actor, .properties = {{kDecalKey, std::move(decal.mapped())}}});
    snapshot.players.push_back(std::move(info));
  }
  for (const auto& [id, object] : objects_) snapshot.objects.push_back(object.info);
  // The snapshot goes first so that the receiver knows the actor numbers that the decal updates
  // refer to.
  out.Send(to, snapshot);
  for (const PlayerPropertiesChanged& decal : decals) out.Send(to, decal);
}

// The message is built before the erase, while the key still exists, and erase supplies the next
// position. Leave calls this after taking the leaver off the list, so only the remaining members
// are told.
void Room::RemoveObjectsOf(std::int32_t actor, Outbox& out) {
  for (auto it = objects_.begin(); it != objects_.end();) {
    if (it->second.info.ownerActor != actor) {
      ++it;
      continue;
    }
    out.SendToAll(members_, ObjectDestroyed{it->first});
    it = objects_.erase(it);
  }
}

void Room::Leave(Connection& leaver, bool keepSeat, Outbox& out) {
  auto it = std::find(members_.begin(), members_.end(), &leaver);
  if (it == members_.end()) return;
  // This must be read before the erase, after which the front is already the successor. With
  // actors 1, 2 and 3, if 1 leaves then 2 is announced as host; if 2 leaves, no host message is
  // sent.
  const bool wasHost = IsHost(leaver);
  members_.erase(it);
  // Kept aside because the connection's number is cleared before the objects and the PlayerLeft
  // message need it.
  const std::int32_t actor = leaver.actor;
  leaver.room = nullptr;
  leaver.actor = 0;
  listingChanged_ = true;
  out.Send(leaver, LeftRoom{});

  RemoveObjectsOf(actor, out);
  out.SendToAll(members_, PlayerLeft{.actor = actor, .keptSeat = keepSeat});
  if (members_.empty()) {
    // The room object outlives its last member: the directory erases it once the removal has been
    // listed.
    state_ = RoomState::kDisbanded;
    return;
  }
  if (wasHost) out.SendToAll(members_, HostChanged{host()->actor});
}

void Room::SetPlayerProperties(Connection& from, protocol::SetPlayerProperties& request,
                               Outbox& out) {
  constexpr std::uint32_t kRequest = ClientKind<protocol::SetPlayerProperties>();
  if (request.targetActor != from.actor)
    return Refuse(from, kRequest, error_code::kNotAllowed,
                  "only your own player's properties can be changed", out);
  std::string why;
  if (!CheckPlayerProperties(request.properties, &why))
    return Refuse(from, kRequest, error_code::kInvalidValue, std::move(why), out);
  // The values are copied, not moved, because the same table is moved into the broadcast below.
  // Keys the request does not name keep their values.
  for (auto& [key, value] : request.properties) from.properties[key] = value;
  out.SendToAll(members_, PlayerPropertiesChanged{.actor = from.actor,
                                                  .properties = std::move(request.properties)});
}

void Room::SetProperties(Connection& from, SetRoomProperties& request, Outbox& out) {
  constexpr std::uint32_t kRequest = ClientKind<SetRoomProperties>();
  if (!IsHost(from))
    return Refuse(from, kRequest, error_code::kNotAllowed, "only the room host can change the room",
                  out);
  // The rules are checked on the merged table, so limits apply to the result and not just to the
  // new keys. Working on a copy leaves the room unchanged if the check fails.
  PropertyTable merged = settings_.properties;
  for (const auto& [key, value] : request.properties) merged[key] = value;
  std::string why;
  if (!CheckRoomProperties(merged, &why))
    return Refuse(from, kRequest, error_code::kInvalidValue, std::move(why), out);
  settings_.properties = std::move(merged);
  listingChanged_ = true;
  // Only the keys of this request are sent, with a new password masked.
  out.SendToAll(members_, RoomPropertiesChanged{Shown(std::move(request.properties))});
}

void Room::SetOpen(Connection& from, bool open, Outbox& out) {
  if (!IsHost(from))
    return Refuse(from, ClientKind<SetRoomOpen>(), error_code::kNotAllowed,
                  "only the room host can open or close the room", out);
  state_ = open ? RoomState::kOpen : RoomState::kClosed;
  listingChanged_ = true;
  out.SendToAll(members_, RoomOpenChanged{open});
}

void Room::LoadScene(Connection& from, std::int32_t sceneIndex, Outbox& out) {
  constexpr std::uint32_t kRequest = ClientKind<protocol::LoadScene>();
  if (!IsHost(from))
    return Refuse(from, kRequest, error_code::kNotAllowed, "only the room host can load the scene",
                  out);
  if (sceneIndex != kGameSceneIndex)
    return Refuse(from, kRequest, error_code::kInvalidValue, "only the game scene", out);
  // Kept for the snapshots of later joiners; it is -1 until the host loads the scene.
  sceneIndex_ = sceneIndex;
  out.SendToAll(members_, SceneLoaded{sceneIndex});
}

// The caller draws `objectId` before these checks, so a refused request uses up a number too.
void Room::Instantiate(Connection& from, InstantiateVehicle& request, std::uint32_t objectId,
                       Outbox& out) {
  constexpr std::uint32_t kRequest = ClientKind<InstantiateVehicle>();
  if (!IsVehicleResourcePath(request.resourcePath))
    return Refuse(from, kRequest, error_code::kInvalidValue, "not a vehicle", out);
  if (!IsPlausiblePlacement(request.position, request.rotation))
    return Refuse(from, kRequest, error_code::kInvalidValue, "outside the city", out);
  for (const auto& [id, object] : objects_)
    if (object.info.ownerActor == from.actor)
      return Refuse(from, kRequest, error_code::kNotAllowed, "one vehicle per player", out);
  ObjectInfo info{.objectId = objectId,
                  .ownerActor = from.actor,
                  .resourcePath = std::move(request.resourcePath),
                  .position = request.position,
                  .rotation = request.rotation};
  VehicleState start{.position = info.position, .rotation = info.rotation};
  // `info` is copied here because the broadcast below moves it. `changed` starts false, so the
  // vehicle is left out of the bundles until its owner sends a first state.
  objects_.emplace(objectId, NetworkedObject{.info = info, .latest = start});
  out.SendToAll(members_, ObjectInstantiated{std::move(info)});
}

void Room::Destroy(Connection& from, std::uint32_t objectId, Outbox& out) {
  auto it = objects_.find(objectId);
  // An unknown id and someone else's object get the same answer.
  if (it == objects_.end() || it->second.info.ownerActor != from.actor)
    return Refuse(from, ClientKind<DestroyObject>(), error_code::kNotAllowed,
                  "only the owner can remove an object", out);
  objects_.erase(it);
  out.SendToAll(members_, ObjectDestroyed{objectId});
}

void Room::UpdateVehicle(Connection& from, const SendVehicleState& update, Outbox&) {
  // States stream 20 times a second: a wrong one is dropped, not answered.
  auto it = objects_.find(update.objectId);
  if (it == objects_.end() || it->second.info.ownerActor != from.actor) return;
  if (!IsPlausible(update.state)) return;
  // Only the newest state is kept: if three arrive between two flushes, the third alone is sent.
  it->second.latest = update.state;
  it->second.changed = true;
}

void Room::Call(Connection& from, RemoteCall& call, Outbox& out) {
  // The size is tested before the first argument is read, so a call without arguments never
  // indexes an empty list.
  const bool chat = call.method == kChatMethod && call.arguments.size() == 1 &&
                    std::holds_alternative<std::string>(call.arguments[0]);
  if (!chat)
    return Refuse(from, ClientKind<RemoteCall>(), error_code::kNotAllowed,
                  "only SendChat with one text is relayed", out);
  // The limit counts bytes, so text with multi-byte characters reaches it with fewer characters.
  if (std::get<std::string>(call.arguments[0]).size() > kMaxChatBytes)
    return Refuse(from, ClientKind<RemoteCall>(), error_code::kInvalidValue,
                  "chat message too long", out);
  // The sender's number comes from its connection, not from the request, so a member cannot speak
  // as another. The sender gets its own line back too.
  out.SendToAll(members_, RemoteCallRelayed{.senderActor = from.actor,
                                            .method = std::move(call.method),
                                            .arguments = std::move(call.arguments)});
}

void Room::FlushVehicleStates(std::uint32_t tick, std::uint64_t nowMicros, Outbox& out) {
  VehicleStates bundle{.tick = tick, .serverTimeMicros = nowMicros};
  for (auto& [id, object] : objects_) {
    if (!object.changed) continue;
    // Cleared as the state is taken, whether or not the packet arrives. A lost state is not sent
    // again; the next update replaces it.
    object.changed = false;
    bundle.states.push_back(ObjectState{.objectId = id, .state = object.latest});
  }
  if (bundle.states.empty()) return;
  out.SendToAll(members_, bundle, nullptr, Delivery::kLatestOnly);
}

// The flag starts true, so a new room reports a change on the first call.
bool Room::TakeListingChanged() { return std::exchange(listingChanged_, false); }

}  // namespace server::rooms

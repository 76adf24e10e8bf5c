/*
 * Spawns the local player's vehicle and announces it to the room, and mirrors other players'
 * vehicles as copies driven by received states. The service's announcement of an object either
 * gives the local vehicle its number, without which nothing is sent, or creates a copy through
 * AddRemote. Arriving states are queued per object number, and OnFrame samples those queues
 * slightly in the past and poses the copies. remotes_ and samples_ are filled and erased together
 * under the same numbers.
 */
#include "online/online_vehicles.h"

#include <algorithm>

#include "engine/game_clock.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "online/network_client.h"
#include "online/network_vehicle_view.h"
#include "online/vehicle_resource.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_driver.h"
#include "protocol/limits.h"
#include "vehicles/customized_character.h"

namespace gravelon {
namespace {

glm::vec3 Vec(const protocol::Vec3& v) { return {v.x, v.y, v.z}; }
// glm's constructor takes w first while the wire struct keeps it last, so the order changes here
// and back again in Wire.
glm::quat Quat(const protocol::Quat& q) { return glm::quat(q.w, q.x, q.y, q.z); }
protocol::Vec3 Wire(const glm::vec3& v) { return {v.x, v.y, v.z}; }
protocol::Quat Wire(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// How many samples a remote copy keeps: a second of states at 20 Hz.
constexpr std::size_t kMaxSamples = 20;

}  // namespace

RemoteSample SampleAt(const std::deque<RemoteSample>& samples, double renderSeconds) {
  // A moment before the oldest sample shows that sample unchanged, so a new copy waits at its
  // first state.
  if (renderSeconds <= samples.front().serverSeconds) return samples.front();
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const RemoteSample& a = samples[i - 1];
    const RemoteSample& b = samples[i];
    // Stops at the first sample not older than the render time. With samples at 10.00 and 10.05
    // and a render time of 10.02, t is 0.4.
    if (renderSeconds > b.serverSeconds) continue;
    const double span = b.serverSeconds - a.serverSeconds;
    const float t = span > 0 ? static_cast<float>((renderSeconds - a.serverSeconds) / span) : 1.0f;
    // Starting from b gives the trick and the look, which cannot be blended, the newer sample's
    // values.
    RemoteSample out = b;
    out.position = glm::mix(a.position, b.position, t);
    out.rotation = glm::slerp(a.rotation, b.rotation, t);
    out.velocity = glm::mix(a.velocity, b.velocity, t);
    return out;
  }
  // Past the newest: along its velocity for a short while, then it holds still, and
  // so do its wheels, which roll at the speed it is shown moving.
  RemoteSample out = samples.back();
  // With the newest sample at 10.05 and a render time of 10.40, since is 0.35: the position runs
  // on for 0.25 s of travel and the velocity is then zeroed.
  const double since = renderSeconds - out.serverSeconds;
  const double ahead = std::min(since, OnlineVehicles::kMaxExtrapolationSeconds);
  out.position += out.velocity * static_cast<float>(ahead);
  if (since > OnlineVehicles::kMaxExtrapolationSeconds) out.velocity = glm::vec3(0);
  return out;
}

void OnlineVehicles::OnCreated() {
  manage = this;
  NetworkClient& client = NetworkClient::Get();
  client.objectInstantiated.AddListener(*this, [this](const protocol::ObjectInfo& o) {
    NetworkClient& c = NetworkClient::Get();
    // Our own object never becomes a copy. It is matched by path, and only while no number is
    // held, so a later announcement cannot replace the number.
    if (o.ownerActor == c.localActor()) {
      // The room service numbered our own vehicle: its states go out under that number.
      if (local_ && o.resourcePath == localPath_ && localObject_ == 0) localObject_ = o.objectId;
      return;
    }
    AddRemote(o.objectId, o.ownerActor, o.resourcePath, Vec(o.position), Quat(o.rotation));
  });
  client.objectDestroyed.AddListener(*this, [this](std::uint32_t id) { RemoveRemote(id); });
  client.vehicleStates.AddListener(*this, [this](const protocol::VehicleStates& bundle) {
    const double server = static_cast<double>(bundle.serverTimeMicros) / 1e6;
    // Only a newer bundle moves the clock anchor; one arriving out of order would otherwise pull
    // the shown time backwards.
    if (server > serverSeconds_) {
      serverSeconds_ = server;
      heardAt_ = engine::GameClock::wallSecondsSinceStart();
    }
    for (const auto& s : bundle.states) {
      auto it = samples_.find(s.objectId);
      // Only objects with a copy have a queue, so states of our own vehicle or of an unknown
      // object are passed over.
      if (it == samples_.end()) continue;
      auto& list = it->second;
      // Drops repeated and late states, which keeps each queue strictly rising in time, as
      // SampleAt expects.
      if (!list.empty() && list.back().serverSeconds >= server) continue;
      // The rotation is brought to unit length because slerp in SampleAt assumes unit quaternions.
      list.push_back({server, Vec(s.state.position), glm::normalize(Quat(s.state.rotation)),
                      Vec(s.state.velocity), s.state.trick, ReadLook(s.state)});
      while (list.size() > kMaxSamples) list.pop_front();
    }
  });
  client.playerLeft.AddListener(*this, [this](const RoomPlayer& gone) {
    // The numbers are collected first because RemoveRemote erases from remotes_, which would
    // invalidate the iterator of the loop over it.
    std::vector<std::uint32_t> theirs;
    for (const auto& [id, copy] : remotes_)
      if (auto* v = copy.get())
        if (auto* view = v->Get<NetworkVehicleView>(); view && view->ownerActor == gone.actor)
          theirs.push_back(id);
    for (std::uint32_t id : theirs) RemoveRemote(id);
  });
}

void OnlineVehicles::OnFirstFrame() {
  // The vehicles already in the room when this player arrived.
  NetworkClient& client = NetworkClient::Get();
  if (const CurrentRoom* room = client.room())
    for (const auto& o : room->objects)
      if (o.ownerActor != client.localActor())
        AddRemote(o.objectId, o.ownerActor, o.resourcePath, Vec(o.position), Quat(o.rotation));
}

void OnlineVehicles::OnDestroyed() {
  // Another instance may have taken the pointer since, and then it stays.
  if (manage == this) manage = nullptr;
}

VehicleProperties* OnlineVehicles::SpawnLocal(const std::string& resourcePath,
                                              const glm::vec3& position,
                                              const glm::quat& rotation) {
  VehicleList* list = vehicleList ? vehicleList : VehicleList::manage;
  const VehicleProperties* entry = list ? CatalogueEntryForPath(*list, resourcePath) : nullptr;
  NetworkClient& client = NetworkClient::Get();
  // Everything is checked before a vehicle is made, so a refusal leaves nothing in the world.
  if (!entry || !instantiate || !client.InRoom()) return nullptr;
  VehicleProperties* vehicle = instantiate(*entry, position, rotation);
  if (!vehicle) return nullptr;
  auto& view = vehicle->entity().Add<NetworkVehicleView>();
  view.mine = true;
  view.ownerActor = client.localActor();
  vehicle->networkView = &view;
  local_ = vehicle;
  localPath_ = resourcePath;
  // Zero marks the vehicle as not yet numbered: SendLocalState stays silent until the room's
  // announcement with this path and our actor fills it in.
  localObject_ = 0;
  client.Instantiate(resourcePath, Wire(position), Wire(rotation));
  return vehicle;
}

void OnlineVehicles::AddRemote(std::uint32_t objectId, std::int32_t owner, const std::string& path,
                               const glm::vec3& position, const glm::quat& rotation) {
  // An object can be reported both by the room's list on the first frame and by the instantiation
  // event; the first report wins.
  if (remotes_.count(objectId)) return;
  VehicleList* list = vehicleList ? vehicleList : VehicleList::manage;
  const VehicleProperties* entry = list ? CatalogueEntryForPath(*list, path) : nullptr;
  if (!entry || !instantiate) {
    engine::log::Warning("another player's vehicle {} is not in this catalogue",
                         engine::log::Printable(path));
    return;
  }
  VehicleProperties* copy = instantiate(*entry, position, rotation);
  if (!copy) return;
  auto& view = copy->entity().Add<NetworkVehicleView>();
  view.objectId = objectId;
  view.ownerActor = owner;
  copy->networkView = &view;
  if (auto* controller = copy->controller) {
    controller->isNetworkCopy = true;
    controller->canControl = false;
  }
  // The owner's physics moved it; here the states do, and the controller's own model
  // rolls the wheels and lights the lamps from what they say.
  if (auto* driver = copy->Get<platform::VehicleDriver>()) engine::Destroy(driver);
  // Riders get the same view as the vehicle, so they too lead back to the owning actor.
  for (auto* rider : copy->entity().FindAllInChildren<CustomizedCharacter>(true))
    rider->networkView.Reset(&view);
  // Moved by the network, pushed by nobody: the local vehicle bumps into it.
  if (auto* body = copy->Get<engine::Rigidbody>()) body->set_isKinematic(true);
  // A non-empty "PlayerName" string property is preferred to the nickname; with an unknown owner
  // the entity keeps the name it was made with.
  const RoomPlayer* player = NetworkClient::Get().Player(owner);
  if (player) {
    auto it = player->properties.find("PlayerName");
    const auto* name =
        it != player->properties.end() ? std::get_if<std::string>(&it->second) : nullptr;
    copy->entity().name = name && !name->empty() ? *name : player->nickname;
  }
  remotes_[objectId] = copy;
  // The empty queue lets states in for this number; until one arrives, OnFrame leaves the copy
  // where it was created.
  samples_[objectId] = {};
}

void OnlineVehicles::RemoveRemote(std::uint32_t objectId) {
  auto it = remotes_.find(objectId);
  if (it == remotes_.end()) return;
  // The handle can be empty if the copy is already gone, but both map entries are erased all the
  // same.
  if (auto* copy = it->second.get()) engine::Destroy(&copy->entity());
  remotes_.erase(it);
  samples_.erase(objectId);
}

void OnlineVehicles::OnFrame() {
  sendClock_ += engine::GameClock::realFrameSeconds();
  if (sendClock_ >= kSendIntervalSeconds) {
    // The clock restarts from zero instead of keeping the remainder, so sends are never closer
    // than the interval: frames of 30 ms send every 60 ms.
    sendClock_ = 0;
    SendLocalState();
  }
  // heardAt_ is negative until the first bundle, and without a server time there is no moment to
  // show.
  if (heardAt_ < 0) return;
  // The server's clock now, as last heard, and the moment shown: a little behind it.
  const double serverNow = serverSeconds_ + (engine::GameClock::wallSecondsSinceStart() - heardAt_);
  // If server time 50.00 was heard at local 12.00, then at local 12.03 the server is taken to be
  // at 50.03 and 49.93 is shown. The delay usually leaves a sample on either side to blend
  // between.
  const double renderAt = serverNow - kInterpolationDelaySeconds;
  for (auto& [id, copy] : remotes_) {
    VehicleProperties* vehicle = copy.get();
    const auto& list = samples_[id];
    // SampleAt reads the front of the queue, so an empty one must not reach it.
    if (!vehicle || list.empty()) continue;
    const RemoteSample shown = SampleAt(list, renderAt);
    if (auto* body = vehicle->Get<engine::Rigidbody>()) {
      body->MovePosition(shown.position);
      body->MoveRotation(shown.rotation);
    } else {
      vehicle->transform().set_position(shown.position);
      vehicle->transform().set_rotation(shown.rotation);
    }
    if (auto* controller = vehicle->controller) {
      // The trick number came over the network, so it is brought into range before the controller
      // gets it.
      controller->drive.trickIndex = std::clamp(shown.trick, 0, protocol::kMaxTrickIndex);
      // Speed along the vehicle's own z axis: 10 m/s backwards gives -10 and a pure sideways slide
      // gives 0, so the wheels turn the right way.
      const float forwardSpeed = glm::dot(shown.velocity, shown.rotation * glm::vec3(0, 0, 1));
      ShowLook(shown.look, forwardSpeed, *controller);
    }
  }
}

bool OnlineVehicles::Streaming() const {
  // Takes the pointer as it is and checks it, so with no client the answer is simply false.
  const NetworkClient* client = NetworkClient::manage;
  return (localObject_ != 0 || !remotes_.empty()) && client && client->IsConnectedAndReady() &&
         client->InRoom();
}

void OnlineVehicles::SendLocalState() {
  VehicleProperties* vehicle = local_.get();
  // Until the room has numbered the vehicle there is no object to file the state under.
  if (!vehicle || localObject_ == 0) return;
  protocol::VehicleState state;
  state.position = Wire(vehicle->transform().position());
  state.rotation = Wire(vehicle->transform().rotation());
  if (auto* body = vehicle->Get<engine::Rigidbody>()) state.velocity = Wire(body->velocity());
  if (auto* controller = vehicle->controller) {
    state.trick = controller->drive.trickIndex;
    WriteLook(CaptureLook(*controller), state);
  }
  // Milliseconds on this client's own clock, not the server's: 12.345 s is sent as 12345.
  state.senderMs = static_cast<std::uint32_t>(engine::GameClock::wallSecondsSinceStart() * 1000);
  NetworkClient::Get().SendVehicleState(localObject_, state);
}

}  // namespace gravelon

#pragma once
// The vehicles of an online room in the game scene: the local player's, created over the
// network and sent 20 times a second, and every other player's, a kinematic copy that
// follows its owner's states about 100 ms behind (briefly extrapolated when they stop
// coming), so that the local vehicle can bump into it. Lives as long as the game scene.
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>

#include "engine/object.h"
#include "engine/real_time_waits.h"
#include "engine/session_resets.h"
#include "online/vehicle_look.h"
#include "vehicles/vehicle_list.h"
#include "vehicles/vehicle_properties.h"

namespace gravelon {

// One received state of a remote vehicle, at the server's time in seconds.
struct RemoteSample {
  double serverSeconds = 0;
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 velocity{0};
  int trick = 0;
  VehicleLook look{};  // the newer sample's when between two
};

// Where a remote vehicle is shown at `renderSeconds`, and how fast it moves there: between
// the two samples around it, or up to kMaxExtrapolationSeconds past the newest along its
// velocity, and later at rest there. `samples` is oldest first and not empty.
RemoteSample SampleAt(const std::deque<RemoteSample>& samples, double renderSeconds);

class OnlineVehicles : public engine::Component {
 public:
  static inline OnlineVehicles* manage = nullptr;
  static inline const bool manageReset_ =
      engine::SessionResets::Add("OnlineVehicles::manage", [] { manage = nullptr; });

  static constexpr double kInterpolationDelaySeconds = 0.1;
  static constexpr double kMaxExtrapolationSeconds = 0.25;
  static constexpr float kSendIntervalSeconds = 0.05f;

  // Makes a copy of a catalogue entry in the world (bound by the scene); null when it cannot.
  using Instantiate = std::function<VehicleProperties*(
      const VehicleProperties& entry, const glm::vec3& position, const glm::quat& rotation)>;
  Instantiate instantiate;
  VehicleList* vehicleList = nullptr;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  // Creates the local player's vehicle from a catalogue path and announces it to the
  // room; null (and nothing sent) when the path is not the catalogue's or no copy is made.
  VehicleProperties* SpawnLocal(const std::string& resourcePath, const glm::vec3& position,
                                const glm::quat& rotation);
  // The copies of other players' vehicles, by object number.
  const std::map<std::uint32_t, engine::Handle<VehicleProperties>>& remotes() const {
    return remotes_;
  }

 private:
  void AddRemote(std::uint32_t objectId, std::int32_t owner, const std::string& path,
                 const glm::vec3& position, const glm::quat& rotation);
  void RemoveRemote(std::uint32_t objectId);
  void SendLocalState();
  bool Streaming() const;

  engine::Handle<VehicleProperties> local_;
  std::string localPath_;
  std::uint32_t localObject_ = 0;
  float sendClock_ = 0;
  std::map<std::uint32_t, engine::Handle<VehicleProperties>> remotes_;
  std::map<std::uint32_t, std::deque<RemoteSample>> samples_;
  // The newest server time heard and the local time it arrived, to place render time.
  double serverSeconds_ = 0;
  double heardAt_ = -1;
  // While vehicles stream, the room service paces them in real time: it relays the states
  // at its own ticks, places them on its clock and limits how fast a sender may send.
  engine::RealTimeWatch streaming_{[this] { return Streaming(); }};
};

}  // namespace gravelon

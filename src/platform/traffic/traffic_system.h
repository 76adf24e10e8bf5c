#pragma once
// The traffic system's controller in its additive scene "TrafficSystem": it drives its
// cars along the lanes of the road graph with each car's own vehicle driver (throttle,
// brake and steering through the driver's external input), keeps them apart, lets one
// car at a time through an intersection, and brings back cars that were pushed off
// their lane. Around a focus (the player) it keeps `density` cars, moving those left far
// behind to free lanes ahead. When it starts it reports that the traffic is ready (the
// game hides its loading overlay then).
//
// Units: metres, seconds, m/s. Cars are components on their own roots; the system only
// holds handles, so a car destroyed elsewhere simply drops out.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/object.h"
#include "platform/traffic/lane_network.h"
#include "platform/traffic/traffic_vehicle.h"

namespace platform::traffic {

struct TrafficTuning {
  float cruiseSpeed = 11;  // on a lane, about 40 km/h
  float turnSpeed = 5;     // through an intersection
  float standGap = 7;      // centre to centre to the car ahead when stopped
  float timeGap = 1.0f;    // s of headway added at speed
  float wheelbase = 2.7f;
  float lostDistance = 4;  // this far off the route counts as pushed off it
  float lostSeconds = 6;   // then the car is put back on its lane
  float stuckSeconds = 3;  // wanting to go and not moving: it backs up
  float reverseSeconds = 1.5f;
};

class TrafficSystem : public engine::Component {
 public:
  static inline TrafficSystem* manage = nullptr;
  std::function<void()> onReady;  // bound by the scene's builder

  TrafficTuning tuning;

  // Population around the focus. `spawnCar` builds a new car standing at `position`
  // facing `direction` (the scene's content binds it; null: the system adds none);
  // `focus` says where the player is (none: the system only drives what it has).
  int density = 0;
  std::function<int()> densityNow;  // when bound, read at every upkeep (the quality setting)
  float keepRadius = 220;           // cars farther than this from the focus are moved
  float spawnMin = 70, spawnMax = 180;
  float unseenDistance = 140;  // ahead of the player, nearer than this, a car would pop in
  std::function<TrafficVehicle*(const glm::vec3& position, const glm::vec3& direction)> spawnCar;
  struct Focus {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1};  // where the player looks: new cars appear out of sight
  };
  std::function<std::optional<Focus>()> focus;
  // Cars nobody can see or touch glide along their lanes, kinematic, with no wheels on
  // the physics server: beyond `railsDistance` of the focus, or beyond
  // `railsUnseenDistance` outside the cone the player looks along (cosine of its half
  // angle). They are back on their wheels `railsMargin` nearer than that.
  float railsDistance = 150;
  float railsUnseenDistance = 60;
  float railsViewCosine = 0.2f;
  float railsMargin = 15;

  void SetRoads(const RoadGraph& graph);
  const LaneNetwork& network() const { return network_; }

  // Takes `car` into the traffic at its nearest lane; it drives from the next step.
  void Add(TrafficVehicle& car);
  // Puts `car` (already added) on `lane`, `along` metres from its start, at rest.
  void Place(TrafficVehicle& car, int lane, float along);
  // The chase takes a car away from the system and gives it back: while stopped the
  // system leaves its driver alone; on resume it rejoins the nearest lane it faces.
  void StopCar(TrafficVehicle& car);
  void ResumeCar(TrafficVehicle& car);

  std::vector<TrafficVehicle*> cars() const;

  // Called by a car that goes away or is switched off.
  void Release(TrafficVehicle& car);
  void Forget(TrafficVehicle& car);

  void OnCreated() override { manage = this; }
  void OnFirstFrame() override;
  void OnFixedStep() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void Drive(TrafficVehicle& car, float dt);
  bool WantsRails(const TrafficVehicle& car, const Focus& seen) const;
  void EnterRails(TrafficVehicle& car);
  void LeaveRails(TrafficVehicle& car);
  void Glide(TrafficVehicle& car, float along, float wanted, float dt);
  // Whether `car` may cross the intersection at the end of its lane now.
  bool MayEnter(TrafficVehicle& car);
  float GapAhead(const TrafficVehicle& car, const glm::vec3& position, float along);
  glm::vec3 PointAhead(const TrafficVehicle::Cursor& cursor, float along, float distance) const;
  int ChooseExit(int lane) const;
  void PutBack(TrafficVehicle& car);
  void KeepPopulation();
  bool LaneSpotFree(const glm::vec3& point, float radius) const;

  LaneNetwork network_;
  std::vector<engine::Handle<TrafficVehicle>> cars_;
  std::vector<glm::vec3> nearby_;  // GapAhead's scratch, kept to spare an allocation a car
  // The cars let into each intersection, with the turns they were let in for: only
  // turns that keep clear of each other share it.
  struct Holder {
    TrafficVehicle* car;
    int from, to;
  };
  bool Compatible(int fromA, int toA, int fromB, int toB) const;
  std::vector<std::vector<Holder>> holders_;
  mutable std::map<std::array<int, 4>, bool> compatible_;
  float upkeepTimer_ = 0;
  bool filled_ = false;
};

}  // namespace platform::traffic

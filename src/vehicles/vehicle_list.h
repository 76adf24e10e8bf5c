#pragma once
// The vehicle catalog of a scene (garage and game): every vehicle offered, in seven
// categories, and the player's owned vehicles in purchase order.
//
// Entries are catalog templates (records of template instances, never live); copies
// are made with InstantiateVehicle. Fill the category lists before the component comes
// to life: AllVehicles is built then, myVehicles on the first frame from the profile.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/object.h"
#include "engine/session_resets.h"
#include "vehicles/vehicle_properties.h"

namespace gravelon {

class VehicleList : public engine::Component {
 public:
  static inline VehicleList* manage = nullptr;
  static inline const bool manageReset_ =
      engine::SessionResets::Add("VehicleList::manage", [] { manage = nullptr; });

  struct MotorcycleListType {
    std::vector<VehicleProperties*> Scooter, Offroad, Chopper, Sportbike;
  };
  struct CarListType {
    std::vector<VehicleProperties*> Classic, Sport, SUV;
  };
  // Orders by sortVehicle from high to low.
  struct sort {
    int Compare(const VehicleProperties& a, const VehicleProperties& b) const;
  };

  MotorcycleListType MotorcyclesList;
  CarListType CarsList;
  std::vector<VehicleProperties*> myVehicles;
  std::vector<VehicleProperties*> AllVehicles;

  static constexpr const char* kStarterPath = "Vehicles/Cars/classic/1";
  static constexpr int kCategoryCount = 7;

  // Category 0..6 in catalog order (Scooter, Offroad, Chopper, Sportbike, Classic,
  // Sport, SUV); null outside.
  std::vector<VehicleProperties*>* Category(int type);
  // The starter vehicle: the first classic car; null when the list is empty.
  VehicleProperties* Starter() const;

  // Marks every catalog vehicle as not owned (sort -1); the stored keys stay.
  void ClearVehicles();

  // A live copy of a catalog entry (or of any vehicle built from a template), placed at
  // `position` and `rotation` (world), under `parent` or as a root of the active scene.
  static VehicleProperties* InstantiateVehicle(const VehicleProperties& entry,
                                               const glm::vec3& position, const glm::quat& rotation,
                                               engine::Transform* parent = nullptr);

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;
};

}  // namespace gravelon

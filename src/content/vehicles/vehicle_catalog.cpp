/*
 * Holds the table of vehicles and turns each row into a template that can be found by path. Specs
 * supplies the numbers of one category, InCategory lays the category's rules over them, and
 * Entries stores the results once in a static deque. Each entry's builder goes back to that deque
 * for its design and passes it to BuildVehicle. Catalog gives out pointers in the same order,
 * which FindVehicleTemplate searches and AddVehicleList uses to fill the scene's list.
 */
#include "content/vehicles/vehicle_catalog.h"

#include <deque>

#include "content/vehicles/paint_assets.h"
#include "content/vehicles/vehicle_sound_assets.h"

namespace content::vehicles {
namespace {

// What a whole category shares: its body shape and which parts its vehicles carry.
VehicleSpec InCategory(int category, VehicleSpec s) {
  // Indexed by category in the same order as kCategoryFolders; reordering one without the other
  // would file bodies under the wrong paths.
  static constexpr Shape kShapes[] = {Shape::Scooter,   Shape::Offroad, Shape::Chopper,
                                      Shape::Sportbike, Shape::Sedan,   Shape::Coupe,
                                      Shape::Suv};
  // Sedan is also VehicleSpec's default, so here it means "not named": 601 leaves its shape out
  // and becomes a Coupe, while 503 names Coupe and keeps it in category 4. A Sedan outside
  // category 4 can't be asked for this way.
  if (s.shape == Shape::Sedan) s.shape = kShapes[category];  // unless the entry names its own
  // VehicleSpec::type() decides car or motorcycle from the shape instead, so a shape that an entry
  // names has to fall on the same side as its category.
  const bool bike = category < 4;
  // Combined with the entry's own value, so the false of 501 survives; the three flags below
  // overwrite whatever the entry says.
  s.haveRim = !bike && s.haveRim;  // motorcycles keep their spoked wheels
  s.neon = category >= 2;          // scooters and dirt bikes have no underglow
  s.glass = category != 1 && category != 2;
  s.rimPaint = category != 1;  // dirt bikes run bare spokes
  return s;
}

// Prices climb from a few rides affordable with the garage's 30000 starting coins to
// hypercars far beyond. IDs are the category digit and the position. Engine families:
// 0 bike, 1 car, 2 sport, 3 heavy; horns: 0 beep, 1 city, 2 air, 3 melody.
std::vector<VehicleSpec> Specs(int category) {
  // Ids must be unique, since MaterialsFor caches by them. The initializers have to follow the
  // declaration order of VehicleSpec, and a field left out takes its default: the motorcycles omit
  // wheel and get 0. As an example of the numbering, 503 is category 4, index 2, with the path
  // "Vehicles/Cars/classic/3".
  std::vector<VehicleSpec> specs;
  switch (category) {
    case 0:
      specs = {
          {.id = "101",
           .name = "Vespetta 50",
           .price = 4000,
           .torque = 60,
           .brakeTorque = 900,
           .maxSpeed = 80,
           .engineType = 0,
           .engineSound = 0,
           .horn = 0,
           .length = 1.8f,
           .width = 0.7f,
           .height = 1.2f,
           .wheelRadius = 0.25f,
           .suspension = 0.1f},
          {.id = "102",
           .name = "City Glide 125",
           .price = 7500,
           .torque = 85,
           .brakeTorque = 1000,
           .maxSpeed = 100,
           .engineType = 0,
           .engineSound = 0,
           .horn = 0,
           .length = 1.9f,
           .width = 0.7f,
           .height = 1.2f,
           .wheelRadius = 0.26f,
           .suspension = 0.1f},
          {.id = "103",
           .name = "Maxi Roamer 300",
           .price = 12000,
           .torque = 110,
           .brakeTorque = 1200,
           .maxSpeed = 125,
           .engineType = 0,
           .engineSound = 1,
           .horn = 3,
           .length = 2.1f,
           .width = 0.75f,
           .height = 1.3f,
           .wheelRadius = 0.28f,
           .suspension = 0.12f},
      };
      break;
    case 1:
      // HandlingFor derives the chassis box from these sizes. For 201 it starts at 0.34 * 0.6 =
      // 0.204 and ends at the height of 1.2, so it is 0.996 tall and 2.0 * 0.8 = 1.6 long. A
      // motorcycle's height must therefore stay above 0.6 of its wheel radius; its width doesn't
      // affect the box.
      specs = {
          {.id = "201",
           .name = "Dirt Hopper 125",
           .price = 9000,
           .torque = 95,
           .brakeTorque = 1000,
           .maxSpeed = 118,
           .engineType = 0,
           .engineSound = 0,
           .horn = 0,
           .length = 2.0f,
           .width = 0.8f,
           .height = 1.2f,
           .wheelRadius = 0.34f,
           .suspension = 0.25f},
          {.id = "202",
           .name = "Trail Raptor 250",
           .price = 16000,
           .torque = 130,
           .brakeTorque = 1200,
           .maxSpeed = 130,
           .engineType = 0,
           .engineSound = 1,
           .horn = 0,
           .length = 2.1f,
           .width = 0.8f,
           .height = 1.25f,
           .wheelRadius = 0.36f,
           .suspension = 0.28f},
          {.id = "203",
           .name = "Enduro King 450",
           .price = 26000,
           .torque = 165,
           .brakeTorque = 1400,
           .maxSpeed = 150,
           .engineType = 0,
           .engineSound = 1,
           .horn = 2,
           .length = 2.2f,
           .width = 0.82f,
           .height = 1.3f,
           .wheelRadius = 0.37f,
           .suspension = 0.3f},
      };
      break;
    case 2:
      // InCategory gives these underglow but no glass, so flags set here for either would be
      // overwritten.
      specs = {
          {.id = "301",
           .name = "Low Rider",
           .price = 22000,
           .torque = 180,
           .brakeTorque = 1600,
           .maxSpeed = 150,
           .engineType = 3,
           .engineSound = 0,
           .horn = 2,
           .length = 2.4f,
           .width = 0.9f,
           .height = 1.1f,
           .wheelRadius = 0.33f,
           .suspension = 0.12f},
          {.id = "302",
           .name = "Iron Bison",
           .price = 38000,
           .torque = 210,
           .brakeTorque = 1800,
           .maxSpeed = 165,
           .engineType = 3,
           .engineSound = 0,
           .horn = 2,
           .length = 2.5f,
           .width = 0.95f,
           .height = 1.15f,
           .wheelRadius = 0.34f,
           .suspension = 0.12f},
          {.id = "303",
           .name = "Road Baron 1800",
           .price = 62000,
           .torque = 240,
           .brakeTorque = 2000,
           .maxSpeed = 180,
           .engineType = 3,
           .engineSound = 1,
           .horn = 3,
           .length = 2.6f,
           .width = 1.0f,
           .height = 1.2f,
           .wheelRadius = 0.35f,
           .suspension = 0.13f},
      };
      break;
    case 3:
      specs = {
          {.id = "401",
           .name = "Strada 600",
           .price = 45000,
           .torque = 200,
           .brakeTorque = 2000,
           .maxSpeed = 230,
           .engineType = 0,
           .engineSound = 2,
           .horn = 0,
           .length = 2.05f,
           .width = 0.75f,
           .height = 1.15f,
           .wheelRadius = 0.31f,
           .suspension = 0.12f},
          {.id = "402",
           .name = "Veloce 1000R",
           .price = 85000,
           .torque = 240,
           .brakeTorque = 2200,
           .maxSpeed = 280,
           .engineType = 0,
           .engineSound = 2,
           .horn = 2,
           .length = 2.1f,
           .width = 0.75f,
           .height = 1.15f,
           .wheelRadius = 0.31f,
           .suspension = 0.12f},
          {.id = "403",
           .name = "Hyperion RR",
           .price = 160000,
           .torque = 270,
           .brakeTorque = 2400,
           .maxSpeed = 300,
           .engineType = 2,
           .engineSound = 0,
           .horn = 2,
           .length = 2.1f,
           .width = 0.78f,
           .height = 1.15f,
           .wheelRadius = 0.32f,
           .suspension = 0.11f},
      };
      break;
    case 4:
      // Handling follows the category and not the shape: 503 is a Coupe but keeps this category's
      // mass, gears and grip. Its shape does lower the chassis box, to 0.35 * 0.5 = 0.175 above
      // the ground instead of 0.35 * 0.55 = 0.1925.
      specs = {
          // The starter: fixed steel wheels, which only take rim paint.
          {.id = "501",
           .name = "Rusty Sedan",
           .price = 0,
           .torque = 220,
           .brakeTorque = 1800,
           .maxSpeed = 160,
           .engineType = 1,
           .engineSound = 0,
           .horn = 1,
           .wheel = 0,
           .haveRim = false,
           .length = 4.3f,
           .width = 1.75f,
           .height = 1.45f,
           .wheelRadius = 0.33f,
           .suspension = 0.2f},
          {.id = "502",
           .name = "Bel Aire 57",
           .price = 14000,
           .torque = 260,
           .brakeTorque = 1900,
           .maxSpeed = 175,
           .engineType = 1,
           .engineSound = 1,
           .horn = 3,
           .wheel = 0,
           .length = 4.8f,
           .width = 1.85f,
           .height = 1.45f,
           .wheelRadius = 0.34f,
           .suspension = 0.22f},
          {.id = "503",
           .name = "Muscle Sixty-Nine",
           .price = 32000,
           .shape = Shape::Coupe,
           .torque = 330,
           .brakeTorque = 2000,
           .maxSpeed = 200,
           .engineType = 3,
           .engineSound = 1,
           .horn = 2,
           .wheel = 4,
           .length = 4.7f,
           .width = 1.85f,
           .height = 1.3f,
           .wheelRadius = 0.35f,
           .suspension = 0.18f},
      };
      break;
    case 5:
      specs = {
          {.id = "601",
           .name = "Apex GT",
           .price = 70000,
           .torque = 420,
           .brakeTorque = 2600,
           .maxSpeed = 260,
           .engineType = 2,
           .engineSound = 0,
           .horn = 1,
           .wheel = 1,
           .length = 4.4f,
           .width = 1.9f,
           .height = 1.25f,
           .wheelRadius = 0.35f,
           .suspension = 0.14f},
          {.id = "602",
           .name = "Stingray V8",
           .price = 130000,
           .torque = 520,
           .brakeTorque = 2800,
           .maxSpeed = 300,
           .engineType = 3,
           .engineSound = 1,
           .horn = 2,
           .wheel = 3,
           .length = 4.5f,
           .width = 1.95f,
           .height = 1.2f,
           .wheelRadius = 0.36f,
           .suspension = 0.13f},
          {.id = "603",
           .name = "Nightfall Hyper",
           .price = 280000,
           .torque = 650,
           .brakeTorque = 3200,
           .maxSpeed = 340,
           .engineType = 2,
           .engineSound = 1,
           .horn = 1,
           .wheel = 2,
           .length = 4.6f,
           .width = 2.0f,
           .height = 1.15f,
           .wheelRadius = 0.36f,
           .suspension = 0.12f},
      };
      break;
    // Entries passes 0 to 6, so this is category 6. A new category needs its own case, and also a
    // shape in InCategory and a folder in kCategoryFolders.
    default:
      specs = {
          {.id = "701",
           .name = "Trailmaster",
           .price = 28000,
           .torque = 350,
           .brakeTorque = 2200,
           .maxSpeed = 170,
           .engineType = 1,
           .engineSound = 2,
           .horn = 1,
           .wheel = 4,
           .length = 4.6f,
           .width = 1.9f,
           .height = 1.8f,
           .wheelRadius = 0.4f,
           .suspension = 0.3f},
          {.id = "702",
           .name = "Ridgeback 4x4",
           .price = 50000,
           .torque = 400,
           .brakeTorque = 2400,
           .maxSpeed = 185,
           .engineType = 3,
           .engineSound = 2,
           .horn = 2,
           .wheel = 0,
           .length = 4.9f,
           .width = 1.95f,
           .height = 1.85f,
           .wheelRadius = 0.42f,
           .suspension = 0.32f},
          {.id = "703",
           .name = "Titan Overland",
           .price = 95000,
           .torque = 460,
           .brakeTorque = 2600,
           .maxSpeed = 200,
           .engineType = 3,
           .engineSound = 1,
           .horn = 2,
           .wheel = 4,
           .length = 5.1f,
           .width = 2.0f,
           .height = 1.9f,
           .wheelRadius = 0.43f,
           .suspension = 0.35f},
      };
      break;
  }
  // Runs after the table is filled, so that the category's rules have the last word on neon, glass
  // and rim paint.
  for (auto& design : specs) design = InCategory(category, design);
  return specs;
}

std::deque<CatalogEntry>& Entries() {
  // Deque elements never move, so each template's builder can find its entry by index.
  static std::deque<CatalogEntry> entries;
  // A second static, initialised after the deque, makes the fill run once; later calls skip
  // straight to the return.
  static const bool filled = [] {
    for (int category = 0; category < 7; ++category) {
      int index = 0;
      for (VehicleSpec& design : Specs(category)) {
        // The size before the insertion is the new entry's index: with three vehicles in each of
        // the four motorcycle categories, 501 gets n = 12. It is captured by value because the
        // loop's variables are gone when the builder runs.
        const std::size_t n = entries.size();
        entries.emplace_back(category, index++, std::move(design), [n](engine::Entity& root) {
          // This calls Entries() again, so the builder must not run until the fill has finished:
          // entering a static's initialisation from within itself is undefined behaviour. Looking
          // the entry up late is also what lets the builder name a template that doesn't exist yet
          // when the lambda is made.
          const CatalogEntry& e = Entries()[n];
          BuildVehicle(root, e.design, e.prefab);
        });
      }
    }
    return true;
  }();
  (void)filled;
  return entries;
}

}  // namespace

// Members are initialised in declaration order, so `design` is ready when `prefab` reads its name.
// Taking the name from spec_ there would read a string that has already been moved from.
CatalogEntry::CatalogEntry(int category_, int index_, VehicleSpec spec_,
                           engine::Template::Builder build)
    : category(category_),
      index(index_),
      design(std::move(spec_)),
      path(VehiclePath(category_, index_)),
      prefab(design.name, std::move(build), gravelon::VehicleProperties::CarryOver) {}

// An unknown type gives an empty path, but the index isn't checked: VehiclePath(4, 3) returns
// "Vehicles/Cars/classic/4", for which FindVehicleTemplate returns null.
std::string VehiclePath(int type, int index) {
  if (type < 0 || type >= static_cast<int>(kCategoryFolders.size())) return {};
  return std::string(kCategoryFolders[type]) + std::to_string(index + 1);
}

const std::vector<const CatalogEntry*>& Catalog() {
  // Holds plain pointers into the deque, valid because Entries() has finished filling it before
  // the first one is taken and nothing here adds to it later.
  static const std::vector<const CatalogEntry*> all = [] {
    std::vector<const CatalogEntry*> out;
    for (const CatalogEntry& e : Entries()) out.push_back(&e);
    return out;
  }();
  return all;
}

// Compares whole paths, case included, one entry after another; with 21 entries no index is
// needed.
const engine::Template* FindVehicleTemplate(std::string_view path) {
  for (const CatalogEntry* e : Catalog())
    if (e->path == path) return &e->prefab;
  return nullptr;
}

gravelon::VehicleList& AddVehicleList(engine::Entity& parent) {
  // Filled before it comes to life: AllVehicles is built from the lists in OnCreated.
  auto object = engine::Entity::Create("VehicleList");
  auto& list = object->Add<gravelon::VehicleList>();
  for (const CatalogEntry* e : Catalog()) {
    // The record is the one BuildVehicle added to the template's own instance, not one made for
    // this scene, so a change made through it reaches the template. Catalog() has returned by now,
    // so a builder that runs here finds the deque complete.
    auto* record = e->prefab.templateInstance().Get<gravelon::VehicleProperties>();
    list.Category(e->category)->push_back(record);
  }
  parent.AdoptChild(std::move(object));
  return list;
}

// Meant to be called once per parent: AddVehicleList creates a new entity on each call, so a
// second call would add another full list.
void AddVehicleCatalog(engine::Entity& parent) {
  AddVehcileComponents(parent);
  AddVehicleSounds(parent);
  AddVehicleList(parent);
}

}  // namespace content::vehicles

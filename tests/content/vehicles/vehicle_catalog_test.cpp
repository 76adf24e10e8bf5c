/*
 * Checks the vehicle catalogue once a scene has built it: that categories, flat list and resource
 * paths agree, and that the entries carry the parts the game uses. Ownership is then followed from
 * per-vehicle keys in the profile store, through a scene load, into the entries and the owned
 * list. The scene tests reach the list through its static pointer, so they see the list of the
 * scene loaded last. The key test needs no scene and works on the key names alone.
 */
#include <algorithm>
#include <set>

#include "content/vehicles/vehicle_catalog.h"
#include "vehicles/customized_character.h"
#include "vehicles/vehcile_components.h"
#include "vehicles/vehicle_keys.h"
#include "vehicles/vehicle_sounds.h"
#include "vehicles/vehicle_test_support.h"

namespace vehicle_test {
namespace {

using gravelon::VehicleList;
namespace cv = content::vehicles;

TEST_F(VehicleSceneTest, CatalogHasSevenStockedCategoriesWithUniqueIdsAndResolvablePaths) {
  VehicleList& list = *VehicleList::manage;
  // A set drops duplicates, so its size equals the total below only when no two vehicles share an
  // ID.
  std::set<std::string> ids;
  std::size_t total = 0;
  for (int type = 0; type < VehicleList::kCategoryCount; ++type) {
    const auto& category = *list.Category(type);
    EXPECT_GE(category.size(), 3u) << "category " << type;
    for (std::size_t i = 0; i < category.size(); ++i) {
      ids.insert(category[i]->ID);
      // Entry n of a category is resource n of its folder.
      const auto* prefab = cv::FindVehicleTemplate(cv::VehiclePath(type, static_cast<int>(i)));
      // The next line dereferences the template, so a path that fails to resolve has to end the
      // test here.
      ASSERT_NE(prefab, nullptr);
      EXPECT_EQ(prefab->templateInstance().Get<VehicleProperties>(), category[i]);
    }
    total += category.size();
  }
  EXPECT_EQ(ids.size(), total);
  EXPECT_EQ(list.AllVehicles.size(), total);
  // The flat list keeps category order, from the first scooter to the last SUV.
  EXPECT_EQ(list.AllVehicles.front(), list.MotorcyclesList.Scooter.front());
  EXPECT_EQ(list.AllVehicles.back(), list.CarsList.SUV.back());

  // The index counts from zero and the resource number from one: index 0 of category 4 is the path
  // ending in classic/1.
  EXPECT_EQ(cv::VehiclePath(4, 0), VehicleList::kStarterPath);
  EXPECT_EQ(cv::FindVehicleTemplate("Vehicles/Cars/classic/1")
                ->templateInstance()
                .Get<VehicleProperties>(),
            list.Starter());
  EXPECT_EQ(cv::FindVehicleTemplate("Vehicles/Cars/classic/99"), nullptr);

  // Prices: a few affordable with the starting coins, the best far beyond.
  int affordable = 0, top = 0;
  for (auto* v : list.AllVehicles)
    if (v != list.Starter()) {
      // The comparison adds 0 or 1, and a price of exactly 30000 still counts as affordable.
      affordable += v->price <= 30000;
      top = std::max(top, v->price);
    }
  EXPECT_GE(affordable, 5);
  EXPECT_GE(top, 200000);
}

TEST_F(VehicleSceneTest, EveryTemplateCarriesThePartsTheRecordNeeds) {
  int withNeon = 0;
  for (auto* v : VehicleList::manage->AllVehicles) {
    SCOPED_TRACE(v->ID);
    const auto& paint = v->vehiclePaint;
    EXPECT_TRUE(paint.lights.shadow);
    EXPECT_TRUE(paint.lights.police);
    // The police lights have to be present on the template but start switched off.
    EXPECT_FALSE(paint.lights.police->active());
    EXPECT_TRUE(paint.body.myMeshRenderer);
    EXPECT_TRUE(v->vehicleBodykit.plateText);
    EXPECT_NE(v->prefab, nullptr);
    // Neon is optional, so it is counted here rather than required of each vehicle.
    withNeon += static_cast<bool>(paint.lights.neon);

    auto* controller = v->Get<platform::VehicleController>();
    ASSERT_NE(controller, nullptr);
    const bool car = controller->vehicleType == platform::VehicleType::Car;
    EXPECT_EQ(controller->wheels.size(), car ? 4u : 2u);
    // Wheel order matters: the first wheel steers and the last does not, on two wheels as on four.
    EXPECT_TRUE(controller->wheels.front().canSteer);
    EXPECT_FALSE(controller->wheels.back().canSteer);
    EXPECT_GE(controller->wheelCatalogue.size(), 4u);
    EXPECT_TRUE(v->entity().FindInChildren<gravelon::CustomizedCharacter>(true));
  }
  // The division rounds down, so with 21 vehicles at least 11 need neon.
  EXPECT_GT(withNeon, static_cast<int>(VehicleList::manage->AllVehicles.size()) / 2);

  const auto& sounds = gravelon::VehicleSounds::manage->vehicleSounds;
  for (int family = 0; family < 4; ++family)
    EXPECT_GE(gravelon::VehicleSounds::manage->EngineCount(family), 2);
  EXPECT_GE(sounds.turbochargers.size(), 3u);
  EXPECT_GE(sounds.gearboxes.size(), 3u);
  EXPECT_GE(sounds.shifting.size(), 3u);
  EXPECT_GE(sounds.mufflerCrackles.size(), 3u);
  EXPECT_GE(sounds.horns.size(), 3u);
  EXPECT_GE(gravelon::VehcileComponents::manage->vehiclePaint.size(), 4u);
  EXPECT_GE(gravelon::VehcileComponents::manage->patterns.size(), 4u);
}

TEST_F(VehicleSceneTest, FreshProfileOwnsOnlyTheStarter) {
  VehicleList& list = *VehicleList::manage;
  // Stops here on any other size, since the next line indexes the first element.
  ASSERT_EQ(list.myVehicles.size(), 1u);
  EXPECT_EQ(list.myVehicles[0], list.Starter());
  const std::string id = list.Starter()->ID;
  EXPECT_TRUE(ProfileStore::ReadBool("bought_" + id, false));
  EXPECT_EQ(ProfileStore::ReadString("prefabPath_" + id, ""), "Vehicles/Cars/classic/1");
  for (auto* v : list.AllVehicles) EXPECT_EQ(v->isBought, v == list.Starter()) << v->ID;
}

TEST_F(VehicleSceneTest, OwnedListFollowsPurchaseOrderWhateverTheCatalogOrder) {
  // Bought C, A, B (sorts 1, 2, 3), listed in the catalog as A, B, C.
  const char* a = "101";
  const char* b = "403";
  const char* c = "701";
  int sort = 0;
  // The IDs run in purchase order, so 701 gets sort 1, 101 gets 2 and 403 gets 3, which differs
  // from their numeric order.
  for (const char* id : {c, a, b}) {
    ProfileStore::WriteBool(std::string("bought_") + id, true);
    ProfileStore::WriteInt(std::string("sort_") + id, ++sort);
  }
  // The keys were written after the list had been built, so the scene is loaded again to have them
  // read.
  engine::Scenes::Load(0);
  Frame(2);

  std::vector<std::string> owned;
  for (auto* v : VehicleList::manage->myVehicles) owned.push_back(v->ID);
  // The starter comes first although this test writes no sort key for it.
  EXPECT_EQ(owned, (std::vector<std::string>{kStarter, c, a, b}));
  EXPECT_EQ(Entry(c).sortVehicle, 1);

  // A copy takes over ownership and sort from its entry.
  VehicleProperties& copy = Spawn(c);
  EXPECT_TRUE(copy.isBought);
  EXPECT_EQ(copy.sortVehicle, 1);

  VehicleList::manage->ClearVehicles();
  // The starter loses its flag too: clearing resets the entries in memory to unowned with sort -1.
  for (auto* v : VehicleList::manage->AllVehicles) {
    EXPECT_FALSE(v->isBought);
    EXPECT_EQ(v->sortVehicle, -1);
  }
  EXPECT_TRUE(ProfileStore::ReadBool(std::string("bought_") + c, false));  // keys untouched
}

// Key joins prefix and ID with no separator, so two different pairs could give one key: a prefix
// X1 with ID 2 and a prefix X with ID 12 would both read X12. The test builds the keys of the
// whole catalogue and compares the distinct ones with the number built.
TEST(VehicleKeys, AreThePrefixFollowedByTheIdAndNeverShared) {
  EXPECT_EQ(gravelon::vehicle_keys::Key("PowerEngine", "12"), "PowerEngine12");
  std::set<std::string> keys;
  std::size_t count = 0;
  for (const auto* e : cv::Catalog()) {
    for (auto prefix : gravelon::vehicle_keys::kCustomisation)
      keys.insert(gravelon::vehicle_keys::Key(prefix, e->design.id));
    keys.insert(gravelon::vehicle_keys::Key(gravelon::vehicle_keys::kBodyDecale, e->design.id));
    // The extra one is the body decale key, which is inserted apart from the customisation
    // prefixes.
    count += gravelon::vehicle_keys::kCustomisation.size() + 1;
  }
  EXPECT_EQ(keys.size(), count);
}

}  // namespace
}  // namespace vehicle_test

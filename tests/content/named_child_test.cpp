// A builder that looks up by name what another builder made fails with the whole path
// it looked for, instead of carrying on with the wrong object.
#include "content/named_child.h"

#include <gtest/gtest.h>

#include <string>

#include "content/city/city_challenges.h"
#include "engine/engine.h"

namespace {

using content::MissingObject;

// What `run` threw as MissingObject, or "" when it threw nothing.
template <class F>
std::string Missing(F run) {
  try {
    run();
  } catch (const MissingObject& e) {
    return e.what();
  }
  return "";
}

TEST(NamedChildTest, AMissingNameIsReportedWithThePathLookedForAndWhereItStopped) {
  auto city = engine::Entity::Create("City");
  auto& spawns = city->AddChild("SpawnPoints");
  spawns.AddChild("Online");
  auto& offline = spawns.AddChild("Offline");
  spawns.AddChild("Offline");
  EXPECT_EQ(&content::Descendant(*city, {"SpawnPoints", "Offline"}), &offline)
      << "the first sibling of that name";

  struct Case {
    std::initializer_list<std::string_view> path;
    const char* message;
  };
  const Case cases[] = {
      {{"SpawnPoints", "Ofline"},
       "no City/SpawnPoints/Ofline: City/SpawnPoints has no child named \"Ofline\""},
      {{"Spawns", "Offline"}, "no City/Spawns/Offline: City has no child named \"Spawns\""},
      {{"SpawnPoints", "Offline", "Start"},
       "no City/SpawnPoints/Offline/Start: City/SpawnPoints/Offline has no child named \"Start\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Missing([&] { content::Descendant(*city, c.path); }), c.message);
}

// The challenges go into the groups the city builder made; each one the city lacks stops
// the build with its path.
TEST(NamedChildTest, TheChallengesNameTheCityGroupTheyDoNotFind) {
  engine::Engine engine;
  struct Case {
    const char* leftOut;
    const char* message;
  };
  const Case cases[] = {
      {"ScoreBoxes", "no City/Events/ScoreBoxes: City/Events has no child named \"ScoreBoxes\""},
      {"ExplosionTrial",
       "no City/Events/Challenges/ExplosionTrial: City/Events/Challenges has no child named "
       "\"ExplosionTrial\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leftOut);
    auto city = engine::Entity::Create("City");
    auto& events = city->AddChild("Events");
    for (const char* group : {"SpeedCameras", "ScoreBoxes", "Challenges"})
      if (std::string(group) != c.leftOut) events.AddChild(group);
    for (const content::city::ChallengeLayout& layout : content::city::ChallengeLayouts())
      if (layout.name != c.leftOut) content::Child(events, "Challenges").AddChild(layout.name);
    EXPECT_EQ(Missing([&] { content::city::AddChallenges(*city); }), c.message);
  }
}

}  // namespace

// The frame loop walks lists of the components that implement each callback. These
// cases pin what a pass sees when components change during it, and what the lists hold.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"

namespace {

// Ids in the order their OnFrame ran. SetUp, Frame() and the cases empty it, so that what is read
// from it belongs to one measured frame.
std::vector<std::string> g_ran;

// Frames record themselves; `during` runs inside this one's OnFrame.
class Step : public engine::Component {
 public:
  std::string id;
  std::function<void()> during;
  void OnFrame() override {
    g_ran.push_back(id);
    // The action is moved out before it is called, so it runs once: the second Frame() of a case
    // shows its lasting effect, not a repeat.
    if (during) std::exchange(during, nullptr)();
  }
};

class NoCallbacks : public engine::Component {};

class PrivateUpdate : public engine::Component {
 public:
  int updates = 0;

 private:
  // Access is checked against the static type, so a virtual call through the base class still
  // reaches this override.
  void OnFrame() override { ++updates; }
};

class FrameListsTest : public ::testing::Test {
 public:
  void SetUp() override {
    g_ran.clear();
    // Loading scene 0 runs this builder again: root then points into the new scene, and three more
    // pointers are appended to steps.
    engine::Scenes::Register(0, "Test", [this](engine::Scene& s) {
      root = &s.CreateRoot("Root");
      for (const char* id : {"a", "b", "c"}) {
        auto& step = root->AddChild(id).Add<Step>();
        step.id = id;
        steps.push_back(&step);
      }
    });
    engine.Boot();
    engine.Tick(0.016f);  // OnFirstFrame
    g_ran.clear();
  }
  // Runs one tick and hands back the ids it recorded, leaving the log empty for the next call.
  std::vector<std::string> Frame() {
    engine.Tick(0.016f);
    return std::exchange(g_ran, {});
  }

  engine::Engine engine;
  engine::Entity* root = nullptr;
  std::vector<Step*> steps;
};

using Ran = std::vector<std::string>;

TEST_F(FrameListsTest, APassSeesChangesToLaterComponentsAsTheyHappen) {
  struct Case {
    const char* what;
    // At that moment a has recorded itself, while b and c still wait for their turn in the same
    // pass.
    std::function<void(FrameListsTest&)> inA;  // runs inside a's OnFrame
    Ran thisFrame, nextFrame;
  };
  const Case cases[] = {
      {"disabled before its turn",
       [](FrameListsTest& t) { t.steps[1]->set_enabled(false); },
       {"a", "c"},
       {"a", "c"}},
      {"disabled and enabled again before its turn",
       [](FrameListsTest& t) {
         // b is back before the pass reaches its place, so it still runs between a and c instead
         // of moving to the end.
         t.steps[1]->set_enabled(false);
         t.steps[1]->set_enabled(true);
       },
       {"a", "b", "c"},
       {"a", "b", "c"}},
      {"its object deactivated",
       [](FrameListsTest& t) { t.steps[2]->entity().SetActive(false); },
       {"a", "b"},
       {"a", "b"}},
      {"destroyed", [](FrameListsTest& t) { engine::Destroy(t.steps[1]); }, {"a", "c"}, {"a", "c"}},
      {"a new component (starts next frame, updates after)",
       [](FrameListsTest& t) {
         // Added while the pass runs, d is left out of that pass, then comes last in the next one.
         auto& d = t.root->AddChild("d").Add<Step>();
         d.id = "d";
       },
       {"a", "b", "c"},
       {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old pointers belong to the scene about to be replaced. Without this, steps[0] would
    // still be the previous case's a.
    steps.clear();
    g_ran.clear();
    engine::Scenes::Load(0);
    engine.Tick(0.016f);  // the fresh scene is built
    engine.Tick(0.016f);  // and started
    g_ran.clear();
    // Set only after the two ticks above, as an earlier frame would use the action up before the
    // measured one.
    steps[0]->during = [&] { c.inA(*this); };
    EXPECT_EQ(Frame(), c.thisFrame);
    EXPECT_EQ(Frame(), c.nextFrame);
  }
}

TEST_F(FrameListsTest, ADisabledComponentRejoinsAtTheEndAndAnOverrideNamedPrivatelyStillRuns) {
  steps[0]->set_enabled(false);
  steps[0]->set_enabled(true);  // outside a pass: it keeps its place
  EXPECT_EQ(Frame(), (Ran{"a", "b", "c"}));
  steps[0]->set_enabled(false);
  Frame();  // the pass drops the gap
  steps[0]->set_enabled(true);
  // With its gap gone, a has no place to return to and is appended after b and c.
  EXPECT_EQ(Frame(), (Ran{"b", "c", "a"}));

  auto& hidden = root->Add<PrivateUpdate>();
  // The first frame may go to starting the component, so two are run and at least one update is
  // asked for, not an exact count.
  Frame();
  Frame();
  EXPECT_GE(hidden.updates, 1);
}

TEST_F(FrameListsTest, OnlyTheCallbacksAClassOverridesAreListed) {
  auto& none = root->Add<NoCallbacks>();
  EXPECT_EQ(none.frameCallbacks(), 0);
  // The mask has one bit per role, at the role's index. Comparing the whole mask also proves that
  // no other bit is set.
  const std::uint8_t update = 1u << static_cast<int>(engine::ListRole::Frame);
  EXPECT_EQ(steps[0]->frameCallbacks(), update);
  EXPECT_EQ(root->Add<PrivateUpdate>().frameCallbacks(), update);
}

TEST_F(FrameListsTest, RendererListsHoldWhatIsActiveAndEnabledAndDropWhatIsFreed) {
  auto& a = root->AddChild("meshA").Add<engine::MeshRenderer>();
  auto& b = root->AddChild("meshB").Add<engine::MeshRenderer>();
  // Asks the engine anew at each call, so each check sees the list as it is then.
  auto listed = [&] { return engine.ListedOf<engine::MeshRenderer>(); };
  EXPECT_EQ(listed(), (std::vector<engine::MeshRenderer*>{&a, &b}));
  a.entity().SetActive(false);
  b.set_enabled(false);
  EXPECT_TRUE(listed().empty());
  // b stays disabled, so the single entry expected after Destroy is a, listed until the tick frees
  // it.
  a.entity().SetActive(true);
  engine::Destroy(&a.entity());
  EXPECT_EQ(listed().size(), 1u);  // until the end of the frame
  engine.Tick(0.016f);
  EXPECT_TRUE(listed().empty());
}

TEST_F(FrameListsTest, ActiveInHierarchyFollowsParentsThroughMovesAndSwitches) {
  engine::Entity& off = root->AddChild("Off");
  off.SetActive(false);
  engine::Entity& leaf = steps[0]->entity().AddChild("Leaf");
  EXPECT_TRUE(leaf.activeInTree());
  // Leaf's own switch is untouched: it goes inactive because Off, now two levels above it, is.
  steps[0]->transform().SetParent(&off.transform());
  EXPECT_FALSE(leaf.activeInTree());
  EXPECT_FALSE(steps[0]->activeAndEnabled());
  EXPECT_EQ(Frame(), (Ran{"b", "c"}));
  off.SetActive(true);
  EXPECT_TRUE(leaf.activeInTree());
  root->SetActive(false);
  EXPECT_FALSE(leaf.activeInTree());
  // Only a's branch leaves the inactive root. b and c stay below it, which is why the next frame
  // runs a alone.
  steps[0]->transform().SetParent(nullptr);  // to the scene's roots: active again
  EXPECT_TRUE(leaf.activeInTree());
  EXPECT_EQ(Frame(), (Ran{"a"}));
}

}  // namespace

/*
 * Checks how an event calls its handlers and when it drops them. A handler may be added with an
 * owner, a component or another Lifetime, or with none. The fixture's handlers append to one
 * shared list, so comparing that list after Invoke shows both who ran and in what order. The
 * listener count then shows which handlers the event still holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace {

struct Listener : engine::Component {};

// Two listening components in a booted scene.
class EventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene must be registered before Boot, which runs this builder; until then a and b are
    // null and the tests dereference them.
    engine::Scenes::Register(0, "Test", [this](engine::Scene& s) {
      a = &s.CreateRoot("A").Add<Listener>();
      b = &s.CreateRoot("B").Add<Listener>();
    });
    engine.Boot();
  }
  // Members are destroyed in reverse order, so the event and its handlers go before the engine.
  engine::Engine engine;
  Listener* a = nullptr;
  Listener* b = nullptr;
  engine::Event<int> changed;
  std::vector<std::string> calls;
};

TEST_F(EventTest, HandlersRunInTheOrderTheyWereAddedOwnedOrNot) {
  changed.AddListener(*a, [this](int v) { calls.push_back("a" + std::to_string(v)); });
  changed.AddListener([this](int v) { calls.push_back("free" + std::to_string(v)); });
  changed.AddListener(*b, [this](int v) { calls.push_back("b" + std::to_string(v)); });
  changed.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "free1", "b1"}));
  EXPECT_EQ(changed.listenerCount(), 3);
}

TEST_F(EventTest, RemoveListenersTakesAwayEveryHandlerOfThatOwnerAndNoOther) {
  changed.AddListener(*a, [this](int) { calls.push_back("a first"); });
  changed.AddListener(*b, [this](int) { calls.push_back("b"); });
  changed.AddListener(*a, [this](int) { calls.push_back("a second"); });
  changed.AddListener([this](int) { calls.push_back("free"); });
  // Both of a's handlers go although b's was added between them: four less two leaves b and free,
  // still in order.
  changed.RemoveListeners(*a);
  changed.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "free"}));
  EXPECT_EQ(changed.listenerCount(), 2);
}

TEST_F(EventTest, AHandlerOfADestroyedComponentIsNeverCalled) {
  changed.AddListener(*a, [this](int) { calls.push_back("a"); });
  changed.AddListener(*b, [this](int) { calls.push_back("b"); });
  engine::Destroy(a);
  engine.Tick(0.1f);  // the component is freed at the end of the frame
  changed.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
  EXPECT_EQ(changed.listenerCount(), 1);
}

// A service's listener outside the object model, owned by whoever made it.
struct Subscriber : engine::Lifetime {
  int heard = 0;
};

TEST_F(EventTest, AnOwnerDestroyedByAnEarlierHandlerIsNotCalledInTheSameInvoke) {
  auto subscriber = std::make_unique<Subscriber>();
  Subscriber* raw = subscriber.get();
  // Added first so that it runs first, freeing the owner while Invoke still has the second handler
  // ahead of it.
  changed.AddListener([&subscriber](int) { subscriber.reset(); });
  changed.AddListener(*raw, [raw](int) { ++raw->heard; });  // would touch freed memory
  changed.Invoke(0);
  EXPECT_FALSE(subscriber);
  // The handler without an owner is the one left.
  EXPECT_EQ(changed.listenerCount(), 1);
}

TEST(LifetimeTest, ACopyHasALifeOfItsOwn) {
  auto original = std::make_unique<Subscriber>();
  Subscriber copy = *original;
  engine::LifetimeWatch watch(copy);
  // Only the original ends here; a life shared through the copy would end the watch too.
  original.reset();
  EXPECT_TRUE(watch.alive());
  EXPECT_TRUE(watch.watches(copy));
  EXPECT_FALSE(engine::LifetimeWatch().alive());
}

}  // namespace

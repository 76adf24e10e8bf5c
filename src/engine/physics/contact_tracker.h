#pragma once
// Turns the pairs touching in each step into enter, stay and exit events and sends
// them to components after the step. A pair is heard by each collider's own object
// and by the object of the rigid body it belongs to (a vehicle's root hears its
// wheels and its body). Each receiver hears each other thing once: the root of a body
// of three colliders gets one enter when the first touches a trigger and one exit
// when the last leaves, and a trigger hears a body once, not once per collider.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/physics/physics_queries.h"

namespace engine {

class ContactTracker {
 public:
  // Diffs this step's touching pairs with the last step's and queues the events.
  void Update(const std::vector<ContactPair>& touching);
  // A shape leaves the world: its pairs end, and the survivors' exits are queued.
  // The caller sends them before the leaving collider is freed.
  void Remove(ShapeId shape);
  // Sends the queued events, and those queued while sending.
  void Dispatch();

 private:
  enum class Kind { Enter, Stay, Exit };
  struct Side {
    ShapeId shape = 0;
    Handle<Collider> collider;
    bool hasOwn = false;  // its object hears it, unless that object holds its body
    Handle<Entity> own;
    BodyId body = 0;
    Handle<Entity> bodyObject;
  };
  struct Pair {
    Side side[2];
    bool trigger = false;
    ContactPair data;
    std::uint64_t seen = 0;
  };
  using LinkKey = std::pair<std::uint64_t, std::uint64_t>;  // receiver, other
  struct Link {
    Handle<Entity> receiver;
    Handle<Collider> self, other;
    bool trigger = false;
    int count = 0;
    std::uint64_t enteredStep = 0, updatedStep = 0;
    Collision data;
  };
  struct Event {
    Kind kind;
    bool trigger;
    Handle<Entity> receiver;
    Handle<Collider> self, other;
    Collision data;
  };

  static Side MakeSide(Collider& collider, ShapeId shape);
  void Touch(Pair& pair, int side, bool fresh);
  void End(const Pair& pair);
  void Queue(Kind kind, const Link& link);
  static void Send(const Event& event);

  std::map<std::pair<ShapeId, ShapeId>, Pair> pairs_;
  std::map<LinkKey, Link> links_;
  std::vector<Event> queue_;
  std::uint64_t step_ = 0;
  bool dispatching_ = false;
};

}  // namespace engine

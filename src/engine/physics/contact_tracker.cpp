/*
 * Compares the pairs touching in a step with those remembered and counts them into links, one per
 * receiver and other thing, so several shape pairs can stand behind one event. A link opens with
 * its first pair and closes with its last. Update and Remove only queue events, as copies;
 * Dispatch sends them in order, so handlers run outside the walks over the maps.
 */
#include "engine/physics/contact_tracker.h"

#include <utility>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Shape 7 and body 7 must not share a link key, so the bits above the id tell them apart; ids have
// to fit in 32 bits.
constexpr std::uint64_t kShapeKey = 1ull << 32;
constexpr std::uint64_t kBodyKey = 2ull << 32;

// Seen from side `i` of a pair stored as (a, b).
Collision SeenFrom(const ContactPair& data, int i) {
  const float sign = i == 0 ? 1.0f : -1.0f;
  Collision c;
  c.point = data.point;
  c.normal = data.normal * sign;
  c.relativeVelocity = data.relativeVelocity * sign;
  c.impulse = c.normal * data.impulse;
  return c;
}

}  // namespace

// Taken once, when a pair begins, and then kept, so that End builds the same keys as Touch did
// even if the collider's body has changed since.
ContactTracker::Side ContactTracker::MakeSide(Collider& collider, ShapeId shape) {
  Side s;
  s.shape = shape;
  s.collider.Reset(&collider);
  Rigidbody* rb = collider.attachedRigidbody();
  if (rb) {
    s.body = rb->bodyId();
    s.bodyObject.Reset(&rb->entity());
  }
  // A collider on the body's own object is heard through the body alone; otherwise that object
  // would get each event twice.
  s.hasOwn = !rb || &rb->entity() != &collider.entity();
  if (s.hasOwn) s.own.Reset(&collider.entity());
  return s;
}

void ContactTracker::Update(const std::vector<ContactPair>& touching) {
  ++step_;
  for (const ContactPair& p : touching) {
    if (!p.a || !p.b || p.shapeA == p.shapeB) continue;
    ContactPair oriented = p;
    // The smaller id goes first, so (9, 4) and (4, 9) find the same entry. Swapping the sides
    // reverses the normal and relative velocity; the impulse is a plain amount and stays.
    if (p.shapeA > p.shapeB) {
      std::swap(oriented.shapeA, oriented.shapeB);
      std::swap(oriented.a, oriented.b);
      oriented.normal = -p.normal;
      oriented.relativeVelocity = -p.relativeVelocity;
    }
    auto [it, fresh] = pairs_.try_emplace({oriented.shapeA, oriented.shapeB});
    Pair& pair = it->second;
    if (fresh) {
      pair.side[0] = MakeSide(*oriented.a, oriented.shapeA);
      pair.side[1] = MakeSide(*oriented.b, oriented.shapeB);
      pair.trigger = oriented.trigger;
    }
    pair.seen = step_;
    pair.data = oriented;
    Touch(pair, 0, fresh);
    Touch(pair, 1, fresh);
  }
  // Ending comes after touching: when contact passes from one shape of a body to another within a
  // step, the link's count goes 1, 2, 1 and neither exit nor enter is queued.
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.seen == step_) {
      ++it;
      continue;
    }
    End(it->second);
    it = pairs_.erase(it);
  }
  for (auto& [key, link] : links_)
    if (link.count > 0 && link.enteredStep != step_) Queue(Kind::Stay, link);
}

void ContactTracker::Touch(Pair& pair, int i, bool fresh) {
  const Side& self = pair.side[i];
  const Side& other = pair.side[1 - i];
  const std::uint64_t otherKey = other.body ? (kBodyKey | other.body) : (kShapeKey | other.shape);
  auto visit = [&](std::uint64_t receiverKey, const Handle<Entity>& receiver) {
    Link& link = links_[{receiverKey, otherKey}];
    // One contact stands for the link in this step; the impulses of all add up.
    const glm::vec3 impulse = link.updatedStep == step_ ? link.data.impulse : glm::vec3(0.0f);
    link.data = SeenFrom(pair.data, i);
    link.data.impulse += impulse;
    link.updatedStep = step_;
    // Counts pairs, not steps: only a fresh pair adds one, and only the first finds zero.
    if (fresh && link.count++ == 0) {
      link.receiver = receiver;
      link.self = self.collider;
      link.other = other.collider;
      link.trigger = pair.trigger;
      link.enteredStep = step_;
      Queue(Kind::Enter, link);
    }
  };
  if (self.hasOwn) visit(kShapeKey | self.shape, self.own);
  if (self.body) visit(kBodyKey | self.body, self.bodyObject);
}

void ContactTracker::End(const Pair& pair) {
  for (int i = 0; i < 2; ++i) {
    const Side& self = pair.side[i];
    const Side& other = pair.side[1 - i];
    const std::uint64_t otherKey = other.body ? (kBodyKey | other.body) : (kShapeKey | other.shape);
    auto leave = [&](std::uint64_t receiverKey) {
      auto it = links_.find({receiverKey, otherKey});
      if (it == links_.end()) return;
      if (--it->second.count > 0) return;
      // Queued before the erase, because the event copies its data from the link.
      Queue(Kind::Exit, it->second);
      links_.erase(it);
    };
    if (self.hasOwn) leave(kShapeKey | self.shape);
    if (self.body) leave(kBodyKey | self.body);
  }
}

void ContactTracker::Remove(ShapeId shape) {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->first.first != shape && it->first.second != shape) {
      ++it;
      continue;
    }
    End(it->second);
    it = pairs_.erase(it);
  }
}

void ContactTracker::Queue(Kind kind, const Link& link) {
  queue_.push_back({kind, link.trigger, link.receiver, link.self, link.other, link.data});
}

void ContactTracker::Dispatch() {
  if (dispatching_) return;  // the running loop below picks the new ones up
  dispatching_ = true;
  // Indexed, with the size read again each turn, because a handler may append events and make the
  // vector reallocate.
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    const Event event = queue_[i];  // a copy: sending may queue more
    Send(event);
  }
  queue_.clear();
  dispatching_ = false;
}

void ContactTracker::Send(const Event& e) {
  Entity* receiver = e.receiver.get();
  Collider* other = e.other.get();
  if (!receiver || !other) return;
  Collision c = e.data;
  c.collider = other;
  c.thisCollider = e.self.get();
  for (Component* comp : receiver->GetAll<Component>()) {
    // Asked just before each call, as an earlier handler may have disabled this component.
    if (!comp->activeAndEnabled()) continue;
    if (e.trigger) {
      switch (e.kind) {
        case Kind::Enter: comp->OnTriggerBegin(*other); break;
        case Kind::Stay: comp->OnTriggerStay(*other); break;
        case Kind::Exit: comp->OnTriggerEnd(*other); break;
      }
    } else {
      switch (e.kind) {
        case Kind::Enter: comp->OnContactBegin(c); break;
        case Kind::Stay: comp->OnContactStay(c); break;
        case Kind::Exit: comp->OnContactEnd(c); break;
      }
    }
  }
}

}  // namespace engine

#pragma once
// Whether something still exists, told without keeping it alive. Objects (game objects
// and components) and the listener interfaces of services are Lifetimes: an Event or a
// service keeps a LifetimeWatch of a listener's owner and skips the listener once that
// owner has been destroyed, so a late answer never reaches freed memory.
#include <memory>

namespace engine {

// Shared between a Lifetime and whoever watches it; `alive` turns false when it ends.
struct ObjectControl {
  bool alive = true;
};

class Lifetime {
 public:
  Lifetime() : control_(std::make_shared<ObjectControl>()) {}
  // A copy is a new owner with a life of its own.
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() { control_->alive = false; }

  bool alive() const { return control_->alive; }
  const std::shared_ptr<ObjectControl>& control() const { return control_; }

 private:
  std::shared_ptr<ObjectControl> control_;
};

class LifetimeWatch {
 public:
  LifetimeWatch() = default;  // watches nothing: never alive
  explicit LifetimeWatch(const Lifetime& owner) : control_(owner.control()) {}
  // False once the owner has been destroyed.
  bool alive() const { return control_ && control_->alive; }
  bool watches(const Lifetime& owner) const { return control_ == owner.control(); }

 private:
  std::shared_ptr<const ObjectControl> control_;
};

}  // namespace engine

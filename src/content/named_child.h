#pragma once
// Lookups by name in what the builders have made: the city's spawn points and event
// groups, a button's caption, a vehicle's alarm. A builder that looks up what another one
// made by name depends on that name; when it is missing the two have drifted apart, and
// a scene built on a wrong object must not run. So a missing name throws MissingObject,
// naming the whole path that was looked for; the engine stops at the scene's build.
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "engine/object.h"

namespace content {

struct MissingObject : std::logic_error {
  using std::logic_error::logic_error;
};

// The first child of `parent` named `name`.
engine::Entity& Child(engine::Entity& parent, std::string_view name);
// Child by child from `root` down `path`.
engine::Entity& Descendant(engine::Entity& root, std::initializer_list<std::string_view> path);

}  // namespace content

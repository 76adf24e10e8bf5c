/*
 * Walks the entity tree by exact name, one level per path part, and takes the first match among
 * direct children. Child is the one-step case of Descendant, so both fail with the same message.
 */
#include "content/named_child.h"

#include <string>

namespace content {
namespace {

// Names from the topmost parent down, as the object paths of scripts read.
std::string PathTo(const engine::Entity& object) {
  std::string path = object.name;
  for (const engine::Entity* o = object.parent(); o; o = o->parent()) path = o->name + "/" + path;
  return path;
}

engine::Entity* Named(const engine::Entity& parent, std::string_view name) {
  for (const auto& child : parent.children())
    if (child->name == name) return child.get();
  return nullptr;
}

}  // namespace

engine::Entity& Child(engine::Entity& parent, std::string_view name) {
  return Descendant(parent, {name});
}

// An empty path returns `root` itself. If A/B lacks C, the message names both the wanted A/B/C and
// A/B, where the search stopped.
engine::Entity& Descendant(engine::Entity& root, std::initializer_list<std::string_view> path) {
  engine::Entity* at = &root;
  for (std::string_view name : path) {
    engine::Entity* next = Named(*at, name);
    if (!next) {
      std::string wanted = PathTo(root);
      for (std::string_view part : path) wanted.append("/").append(part);
      throw MissingObject("no " + wanted + ": " + PathTo(*at) + " has no child named \"" +
                          std::string(name) + "\"");
    }
    at = next;
  }
  return *at;
}

}  // namespace content

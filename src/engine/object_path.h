#pragma once
// Object paths: names from a root object of the loaded scenes joined by '/'. A segment
// may end in [i] to pick the i-th sibling of that name (0-based; negative counts from
// the end, so [-1] is the newest copy). Without an index, the first sibling of that
// name under which the rest of the path exists is taken.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Entity;

struct PathSegment {
  std::string name;
  std::optional<int> index;
};

// Empty when the path is malformed (an empty segment, a bad index).
std::optional<std::vector<PathSegment>> ParseObjectPath(std::string_view path);

// Null when nothing has this path.
Entity* FindByPath(std::string_view path);
Entity* FindByPath(const std::vector<PathSegment>& path);

// Every live object active in the hierarchy with this tag, in scene order.
std::vector<Entity*> FindEntitiesWithTag(std::string_view tag);

// A path that FindByPath resolves back to `object` (indexes where names repeat).
std::string PathOf(const Entity& object);

}  // namespace engine

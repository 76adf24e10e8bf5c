/*
 * Looks names up with find rather than operator[], so reading an unknown parameter never adds an
 * entry.
 */
#include "gameplay/animator.h"

namespace gravelon {

bool Animator::GetBool(const std::string& name) const {
  const auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
  const auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace gravelon

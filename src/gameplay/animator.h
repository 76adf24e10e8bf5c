#pragma once
// The parameters an animation reads (named bools and floats), set by the game's
// behaviours and read by the bodies that pose themselves from them. A disabled animator
// poses nothing. Unknown names read as false and 0.
#include <map>
#include <string>

#include "engine/object.h"

namespace gravelon {

class Animator : public engine::Component {
 public:
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  bool GetBool(const std::string& name) const;
  float GetFloat(const std::string& name) const;

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace gravelon

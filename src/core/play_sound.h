#pragma once
#include <memory>

#include "engine/audio/audio.h"
#include "engine/object.h"

namespace gravelon {

// A button that plays one clip through a source.
class PlaySound : public engine::Component {
 public:
  engine::AudioSource* source = nullptr;
  std::shared_ptr<engine::AudioClip> clip;
  void PlayThisSound();
};

}  // namespace gravelon

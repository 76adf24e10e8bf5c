#pragma once
// What the engine's lists and the renderers know a built-in component as, so that they
// dispatch on one byte instead of testing types. A class names its kind with
// `static constexpr ComponentKind kKind`; subclasses inherit it; game components are
// Other.
#include <cstdint>

namespace engine {

enum class ComponentKind : std::uint8_t {
  Other,
  // Scene drawing
  MeshRenderer,
  Camera,
  Light,
  Projector,
  WeatherParticles,
  ParticleEmitter,
  // UI roots and widgets
  Canvas,
  Image,
  RawImage,
  Text,
  Selectable,  // a control with no drawing of its own beyond its state tint
  Button,
  Toggle,
  Slider,
  Dropdown,
  InputField,
  ColorPicker,
  // Sound
  AudioSource,
  AudioListener,
  Count
};

constexpr int kComponentKindCount = static_cast<int>(ComponentKind::Count);

constexpr bool IsSelectableKind(ComponentKind k) {
  return k >= ComponentKind::Selectable && k <= ComponentKind::ColorPicker;
}

template <class T>
constexpr ComponentKind KindOf() {
  if constexpr (requires { T::kKind; })
    return T::kKind;
  else
    return ComponentKind::Other;
}

}  // namespace engine

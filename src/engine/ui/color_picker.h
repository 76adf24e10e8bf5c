#pragma once
// An HSV colour picker: hue, saturation and value (each 0..1) plus alpha. The desktop
// draws it as a saturation/value square and a hue strip; scripts set the colour.
#include "engine/color.h"
#include "engine/ui/selectable.h"

namespace engine {

class ColorPicker : public Selectable {
 public:
  static constexpr ComponentKind kKind = ComponentKind::ColorPicker;
  Color color() const;
  // Sets the colour; a change runs onValueChanged.
  void set_color(const Color& c);
  void SetColorWithoutNotify(const Color& c);
  void SetHSV(float h, float s, float v);
  float h() const { return h_; }
  float s() const { return s_; }
  float v() const { return v_; }
  Event<Color> onValueChanged;

 private:
  float h_ = 0, s_ = 0, v_ = 1, a_ = 1;
  Color exact_ = Color::white();  // the colour last set, exactly as given
  bool exactValid_ = true;
};

// HSV (each 0..1) to RGB and back.
Color HSVToRGB(float h, float s, float v, float a = 1);
void RGBToHSV(const Color& c, float& h, float& s, float& v);

}  // namespace engine

#pragma once
// Widgets that draw: text, image (with fill amount) and raw image.
#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/object.h"
#include "engine/texture.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Text may carry markup: <color=#RRGGBB>..</color>, <size=N>..</size>, <b>..</b>.
// A text too large for its rectangle breaks its lines at spaces while `wrap` is on (and a
// word wider than a whole line where the line runs out, unless the text shrinks); with
// `bestFit` it is drawn at the largest size from fontSize down to minFontSize at which it
// fits (the sizes of its markup shrink alike). What still does not fit spills over the
// rectangle, or with `showEnd` is cut from the start: the first lines go, and a line too
// wide keeps its last characters (a chat's newest lines, the end of what is typed).
class Text : public Graphic {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Text;
  std::string text;
  int fontSize = 24;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  bool wrap = true;
  bool bestFit = false;
  int minFontSize = 10;
  bool showEnd = false;
};

class Image : public Graphic {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Image;
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  std::shared_ptr<Texture2D> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  // 0..1, used when Filled

  void set_fillAmount(float f) { fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
};

class RawImage : public Graphic {
 public:
  static constexpr ComponentKind kKind = ComponentKind::RawImage;
  std::shared_ptr<Texture2D> texture;
};

}  // namespace engine

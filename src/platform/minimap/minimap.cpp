#include "platform/minimap/minimap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/geometric.hpp>
#include <utility>
#include <vector>

#include "engine/transform.h"

namespace platform {
namespace {

constexpr engine::Color kBackground{0.12f, 0.16f, 0.14f, 0.85f};
constexpr engine::Color kRoad{0.78f, 0.78f, 0.8f, 1};
constexpr engine::Color kArrow{0.2f, 0.75f, 1, 1};

struct Rgba {
  std::uint8_t v[4];
  explicit Rgba(const engine::Color& c) : v{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)} {}
  static std::uint8_t Byte(float f) {
    return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f);
  }
};

// The pixels a square stamp of half side `half` about `p` covers, clipped to the canvas.
struct Square {
  int x0, x1, y0, y1;  // [x0, x1) by [y0, y1)
  Square(glm::vec2 p, float half, int w, int h)
      : x0(std::max(0, static_cast<int>(p.x - half))),
        x1(std::min(w, static_cast<int>(p.x + half) + 1)),
        y0(std::max(0, static_cast<int>(p.y - half))),
        y1(std::min(h, static_cast<int>(p.y + half) + 1)) {}
};

// The stamps k = 0..steps along pa..pb (at pa + (pb - pa) * k / steps) that may touch a
// w by h canvas, as [first, last]; first > last when none does. A square of half side
// `half` shows only while its centre is within (-1 - half, w + half) across and the same
// down; the box is a pixel wider still, so that float rounding loses no stamp.
std::pair<int, int> StampsOnCanvas(glm::vec2 pa, glm::vec2 pb, int steps, float half, int w,
                                   int h) {
  float t0 = 0, t1 = 1;
  const glm::vec2 d = pb - pa;
  const glm::vec2 lo(-2 - half),
      hi(static_cast<float>(w) + half + 1, static_cast<float>(h) + half + 1);
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0) {
      if (pa[axis] < lo[axis] || pa[axis] > hi[axis]) return {1, 0};
      continue;
    }
    float enter = (lo[axis] - pa[axis]) / d[axis], leave = (hi[axis] - pa[axis]) / d[axis];
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
  }
  if (t0 > t1) return {1, 0};
  return {std::max(0, static_cast<int>(std::floor(t0 * steps)) - 1),
          std::min(steps, static_cast<int>(std::ceil(t1 * steps)) + 1)};
}

// Straight into the pixel bytes: the map is repainted often.
struct Canvas {
  std::uint8_t* px;
  int w, h;
  void Span(int y, int x0, int x1, const Rgba& c) {
    std::uint8_t* row = px + static_cast<std::size_t>(y) * w * 4;
    for (int x = x0; x < x1; ++x) std::memcpy(row + static_cast<std::size_t>(x) * 4, c.v, 4);
  }
  void Stamp(glm::vec2 p, float half, const Rgba& c) {
    const Square s(p, half, w, h);
    for (int y = s.y0; y < s.y1; ++y) Span(y, s.x0, s.x1, c);
  }
};

// Squares of one colour stamped a pixel apart along the roads, painted as the same
// pixels would be by each square in turn. Each row keeps one span that grows while what
// is added overlaps it, and is painted only when something off it comes or at the end.
// A road's squares slide along a line, so a row of it is covered by a run of them whose
// first and last give its span: a road then costs a span a row, not a square per pixel
// of its length.
class Strokes {
 public:
  Strokes(Canvas& canvas, const Rgba& colour)
      : canvas_(canvas), colour_(colour), lo_(canvas.h, 0), hi_(canvas.h, 0) {}

  // The squares of half side `half` at pa + (pb - pa) * k / steps, k = 0..steps.
  void Road(glm::vec2 pa, glm::vec2 pb, int steps, float half) {
    const auto [first, last] = StampsOnCanvas(pa, pb, steps, half, canvas_.w, canvas_.h);
    squares_.clear();
    bool gap = false;  // an empty square between shown ones
    bool emptied = false;
    for (int k = first; k <= last; ++k) {
      const Square q(pa + (pb - pa) * (static_cast<float>(k) / steps), half, canvas_.w, canvas_.h);
      if (q.x0 < q.x1 && q.y0 < q.y1) {
        gap = gap || emptied;
        squares_.push_back(q);
      } else {
        emptied = !squares_.empty();
      }
    }
    if (squares_.empty()) return;
    // The run of squares on a row is their row span only if each square touches the
    // next across; otherwise (never seen on the city's roads) stamp them one by one.
    bool chained = !gap;
    for (std::size_t i = 1; chained && i < squares_.size(); ++i)
      chained = squares_[i].x0 <= squares_[i - 1].x1 && squares_[i - 1].x0 <= squares_[i].x1;
    if (!chained) {
      for (const Square& q : squares_)
        for (int y = q.y0; y < q.y1; ++y) Add(y, q.x0, q.x1);
      return;
    }
    // Their edges move one way down the list (both row edges the same way, though one
    // may stay put at the canvas's edge); walk it top to bottom.
    if (squares_.front().y0 > squares_.back().y0 || squares_.front().y1 > squares_.back().y1)
      std::reverse(squares_.begin(), squares_.end());
    const std::size_t n = squares_.size();
    std::size_t a = 0, b = 0;  // the run on row y: from the first not above it to the
                               // last not below it
    for (int y = squares_.front().y0; y < squares_.back().y1; ++y) {
      while (a < n && squares_[a].y1 <= y) ++a;
      while (b + 1 < n && squares_[b + 1].y0 <= y) ++b;
      if (a > b || squares_[b].y0 > y) continue;
      Add(y, std::min(squares_[a].x0, squares_[b].x0), std::max(squares_[a].x1, squares_[b].x1));
    }
  }

  // Paints the spans left.
  void Finish() {
    for (int y = 0; y < canvas_.h; ++y)
      if (lo_[y] < hi_[y]) canvas_.Span(y, lo_[y], hi_[y], colour_);
  }

 private:
  // Pixels [x0, x1) of row y.
  void Add(int y, int x0, int x1) {
    int& lo = lo_[y];
    int& hi = hi_[y];
    if (lo < hi) {
      if (x0 <= hi && x1 >= lo) {
        lo = std::min(lo, x0);
        hi = std::max(hi, x1);
        return;
      }
      canvas_.Span(y, lo, hi, colour_);
    }
    lo = x0;
    hi = x1;
  }

  Canvas& canvas_;
  Rgba colour_;
  std::vector<int> lo_, hi_;  // per row: the span not yet painted, empty when lo >= hi
  std::vector<Square> squares_;
};

}  // namespace

void Minimap::OnFrame() {
  if (++frame_ % std::max(1, framesPerPaint) == 0 || !texture_) Paint();
}

void Minimap::Paint() {
  if (!texture_ || texture_->width() != size) {
    texture_ = std::make_shared<engine::Texture2D>(size, size, "Minimap");
    if (image) image->texture = texture_;
  }
  engine::Texture2D& t = *texture_;
  t.Fill(kBackground);
  Canvas canvas{t.mutable_pixels().data(), t.width(), t.height()};
  const Rgba road(kRoad), arrow(kArrow);
  engine::Entity* centreObject = target.get();
  const glm::vec3 centre = centreObject ? centreObject->transform().position() : glm::vec3(0);
  glm::vec3 heading =
      centreObject ? centreObject->transform().TransformDirection({0, 0, 1}) : glm::vec3(0, 0, 1);
  heading.y = 0;
  heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : glm::vec3(0, 0, 1);
  const glm::vec3 right(heading.z, 0, -heading.x);  // +X is right of +Z
  const float scale = size / (2 * radius);          // pixels per metre
  const glm::vec2 middle(size / 2.0f);
  // Map space: the heading points to the texture's top (larger y is up).
  auto toMap = [&](const glm::vec3& world) {
    const glm::vec3 d = world - centre;
    return middle + glm::vec2(glm::dot(d, right), glm::dot(d, heading)) * scale;
  };
  if (roads) {
    Strokes strokes(canvas, road);
    for (const auto& s : roads->segments()) {
      const glm::vec3 a = roads->intersections()[s.from].position,
                      b = roads->intersections()[s.to].position;
      // Skip roads wholly outside the map's circle.
      const glm::vec3 ab = b - a;
      const float t01 =
          std::clamp(glm::dot(centre - a, ab) / std::max(1e-3f, glm::dot(ab, ab)), 0.0f, 1.0f);
      if (glm::distance(a + ab * t01, centre) > radius * 1.5f) continue;
      const glm::vec2 pa = toMap(a), pb = toMap(b);
      const int steps = std::max(1, static_cast<int>(glm::distance(pa, pb)));
      const float half = std::max(1.0f, s.width() * scale / 2);
      strokes.Road(pa, pb, steps, half);
    }
    strokes.Finish();
  }
  for (const Icon& icon : icons)
    if (auto* o = icon.object.get())
      canvas.Stamp(toMap(o->transform().position()), 3, Rgba(icon.color));
  // The arrow: a small triangle pointing up.
  for (int row = 0; row < 9; ++row) {
    const float w = row * 0.5f;
    for (float x = -w; x <= w; x += 1) canvas.Stamp(middle + glm::vec2(x, 4 - row), 0, arrow);
  }
}

}  // namespace platform

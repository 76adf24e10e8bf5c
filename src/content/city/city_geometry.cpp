/*
 * Generates the whole city as geometry: drawn meshes by material, a ground mesh for the wheels,
 * collision boxes, low props and street lamps. A builder collects the pieces in one growing mesh
 * per material while it lays roads, markings, blocks, edges and lamps. At the end each material
 * mesh is cut into square chunks. Drawn and collided shapes are recorded separately, so a piece
 * can be visible without being solid. The result is built on first use and shared from then on.
 */
#include "content/city/city_geometry.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <random>

#include "content/city/city_layout.h"
#include "content/city/mesh_builder.h"

namespace content::city {
namespace {

// Collider tiles: about a lane wide, so that road and block triangles are of a size.
constexpr float kGroundTile = 8;
constexpr float kDraw = 1e4f;  // render quads are not cut
// Markings lie 2 cm above the asphalt at height 0, so that the two surfaces do not flicker through
// each other.
constexpr float kMarkY = 0.02f;
constexpr float kLampHeight = 7;

// Cuts a mesh into chunks by where each triangle's centre lies.
std::vector<std::shared_ptr<engine::Mesh>> Chunked(const engine::Mesh& whole, float size) {
  // Keyed by grid cell in a sorted map, so the chunks come out in the same order each time.
  std::map<std::pair<int, int>, std::shared_ptr<engine::Mesh>> chunks;
  // For each chunk, maps a vertex index of the whole mesh to its index in the chunk.
  std::map<std::pair<int, int>, std::map<std::uint32_t, std::uint32_t>> remap;
  for (std::size_t i = 0; i + 2 < whole.indices.size(); i += 3) {
    const glm::vec3 c = (whole.vertices[whole.indices[i]] + whole.vertices[whole.indices[i + 1]] +
                         whole.vertices[whole.indices[i + 2]]) /
                        3.0f;
    // Floor rather than a bare cast, which would round toward zero and join the cells on both
    // sides of it. With size 100, x = -30 belongs to cell -1 and x = 30 to cell 0.
    const std::pair<int, int> key{static_cast<int>(std::floor(c.x / size)),
                                  static_cast<int>(std::floor(c.z / size))};
    auto& mesh = chunks[key];
    if (!mesh) {
      mesh = std::make_shared<engine::Mesh>();
      mesh->name = whole.name + " " + std::to_string(key.first) + "," + std::to_string(key.second);
    }
    auto& indexOf = remap[key];
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t old = whole.indices[i + k];
      // Offers the next free index; a vertex this chunk already has keeps its old one. Triangles
      // within a chunk thus go on sharing vertices, while a vertex used by two chunks is copied
      // into both.
      auto [it, fresh] =
          indexOf.try_emplace(old, static_cast<std::uint32_t>(mesh->vertices.size()));
      if (fresh) {
        mesh->vertices.push_back(whole.vertices[old]);
        mesh->normals.push_back(whole.normals[old]);
        mesh->uv.push_back(whole.uv[old]);
      }
      mesh->indices.push_back(it->second);
    }
  }
  std::vector<std::shared_ptr<engine::Mesh>> out;
  for (auto& [key, mesh] : chunks) out.push_back(mesh);
  return out;
}

// Holds the growing city while its parts are added. AddBox and AddFlatRect on a material mesh only
// draw; Box, Floor and Raised also record what a vehicle can touch. The random generator is
// shared, so adding, removing or reordering a draw changes the buildings and trees that come after
// it.
class Builder {
 public:
  CityGeometry out;
  std::map<std::string, std::shared_ptr<engine::Mesh>> merged;  // before chunking
  std::mt19937 random{1207};                                    // the same city every run

  // Creates the material's mesh on first use. The reference stays good while other materials are
  // added, since the map holds pointers.
  engine::Mesh& Mesh(const std::string& material) {
    auto& m = merged[material];
    if (!m) {
      m = std::make_shared<engine::Mesh>();
      m->name = "City " + material;
    }
    return *m;
  }
  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }
  // Draws a box and, unless told otherwise, lists it as a collision box with the same centre, size
  // and rotation. It does not go into the ground mesh.
  void Box(const std::string& name, const std::string& material, glm::vec3 centre, glm::vec3 size,
           glm::vec3 euler = glm::vec3(0), bool collides = true) {
    AddBox(Mesh(material), centre, size, euler);
    if (collides) out.boxes.push_back({name, centre, size, euler});
  }
  // Ground the wheels run on: in the collider (cut in even tiles) and drawn in `material`.
  void Floor(glm::vec2 min, glm::vec2 max, float y, const std::string& material) {
    AddFlatRect(*out.ground, min, max, y, kGroundTile);
    AddFlatRect(Mesh(material), min, max, y, kDraw);
  }
  // The upright sides of a raised area, from y0 to y1, both drawn and in the ground collider. Its
  // top has to be laid with Floor.
  void Raised(glm::vec2 min, glm::vec2 max, float y0, float y1, const std::string& material) {
    AddRectSides(*out.ground, min, max, y0, y1, kGroundTile);
    AddRectSides(Mesh(material), min, max, y0, y1, kDraw);
  }

  void Roads();
  void Markings();
  void Blocks();
  void BuildingsOn(const BlockRect& inner);
  void Park(const BlockRect& inner);
  void ParkingLot(const BlockRect& inner);
  void StuntPark(const BlockRect& inner);
  void CarPark(const BlockRect& inner);
  void Plaza(const BlockRect& inner);
  void Edges();
  void StreetLamps();
  void Ramp(const std::string& name, glm::vec3 foot, float yaw, float width, float rise,
            float degrees);
};

// Each crossing lays its own square and then the stretches toward the next crossing in +X and +Z.
// Every piece of road is therefore laid once, without overlaps. There are kBlocks + 1 lines each
// way, so the last line has no further stretch.
void Builder::Roads() {
  for (int j = 0; j <= kBlocks; ++j)
    for (int i = 0; i <= kBlocks; ++i) {
      const float x = RoadLine(i), z = RoadLine(j), hx = RoadHalfWidth(i), hz = RoadHalfWidth(j);
      Floor({x - hx, z - hz}, {x + hx, z + hz}, 0, "Asphalt");
      if (i < kBlocks)  // along X to the next crossing
        Floor({x + hx, z - hz}, {RoadLine(i + 1) - RoadHalfWidth(i + 1), z + hz}, 0, "Asphalt");
      if (j < kBlocks)
        Floor({x - hx, z + hz}, {x + hx, RoadLine(j + 1) - RoadHalfWidth(j + 1)}, 0, "Asphalt");
    }
}

void Builder::Markings() {
  // Dashed white between lanes of one way, a double yellow line between the two ways.
  auto line = [&](bool alongX, int l, int from) {
    const float c = RoadLine(l);
    // Markings keep 2 m away from the crossings at both ends.
    const float a = RoadLine(from) + RoadHalfWidth(from) + 2;
    const float b = RoadLine(from + 1) - RoadHalfWidth(from + 1) - 2;
    auto strip = [&](const char* material, float offset, float dash, float gap, float width) {
      // A dash is laid only if it fits whole. On a 50 m stretch, dashes of 3 with gaps of 6 start
      // at 0, 9, 18, 27, 36 and 45.
      for (float s = a; s + dash <= b; s += dash + gap) {
        const glm::vec2 min =
            alongX ? glm::vec2(s, c + offset - width / 2) : glm::vec2(c + offset - width / 2, s);
        const glm::vec2 max = alongX ? glm::vec2(s + dash, c + offset + width / 2)
                                     : glm::vec2(c + offset + width / 2, s + dash);
        AddFlatRect(Mesh(material), min, max, kMarkY, kDraw);
      }
    };
    if (FourLane(l)) {
      // The dash is as long as the stretch, which makes the line unbroken. At 0.2 either side of
      // the middle and 0.15 wide, the two lines leave 0.25 m between them.
      strip("MarkingYellow", -0.2f, b - a, 1, 0.15f);
      strip("MarkingYellow", 0.2f, b - a, 1, 0.15f);
      strip("Marking", -kLaneWidth, 3, 6, 0.15f);
      strip("Marking", kLaneWidth, 3, 6, 0.15f);
    } else {
      strip("Marking", 0, 3, 6, 0.15f);
    }
  };
  for (int l = 0; l <= kBlocks; ++l)
    for (int from = 0; from < kBlocks; ++from) {
      line(true, l, from);
      line(false, l, from);
    }
}

// Gives each block a raised top at kerb height and sides down to the road, then fills the part
// inside the sidewalk according to its kind. The fillers lay their surfaces a centimetre or more
// above this top so that they show.
void Builder::Blocks() {
  for (int bz = 0; bz < kBlocks; ++bz)
    for (int bx = 0; bx < kBlocks; ++bx) {
      const BlockRect b = BlockArea(bx, bz);
      Floor(b.min, b.max, kCurb, KindOf(bx, bz) == BlockKind::Park ? "Grass" : "Sidewalk");
      Raised(b.min, b.max, 0, kCurb, "Sidewalk");
      const BlockRect inner{b.min + kSidewalk, b.max - kSidewalk};
      switch (KindOf(bx, bz)) {
        case BlockKind::Buildings: BuildingsOn(inner); break;
        case BlockKind::Park: Park(inner); break;
        case BlockKind::ParkingLot: ParkingLot(inner); break;
        case BlockKind::StuntPark: StuntPark(inner); break;
        case BlockKind::CarPark: CarPark(inner); break;
        case BlockKind::Plaza: Plaza(inner); break;
      }
    }
}

void Builder::BuildingsOn(const BlockRect& inner) {
  const glm::vec2 centre = (inner.min + inner.max) / 2.0f;
  // Taller toward the centre of the city.
  const float central = 1 - std::min(1.0f, glm::length(centre) / 520);
  const char* facades[] = {"BuildingA", "BuildingB", "BuildingC"};
  const glm::vec2 half = (inner.max - inner.min) / 2.0f;
  for (int q = 0; q < 4; ++q) {
    // Splits the block into four lots: q = 0 to 3 gives the offsets (0,0), (1,0), (0,1) and (1,1).
    const glm::vec2 lotMin = inner.min + glm::vec2(q % 2, q / 2) * half;
    // The building is centred in its lot and 4 to 12 m smaller each way, so neighbours stand at
    // least 4 m apart.
    const glm::vec2 size = half - glm::vec2(Uniform(4, 12), Uniform(4, 12));
    const glm::vec2 at = lotMin + half / 2.0f;
    const float height = Uniform(8, 22) + central * Uniform(15, 60);
    const std::string facade = facades[std::uniform_int_distribution<int>(0, 2)(random)];
    const glm::vec3 c(at.x, kCurb + height / 2, at.y);
    Box("Building", facade, c, {size.x, height, size.y});
    // The roof slab overhangs the walls by 0.3 m a side and is drawn only; the building's box does
    // the colliding.
    AddBox(Mesh("Roof"), {at.x, kCurb + height + 0.3f, at.y}, {size.x + 0.6f, 0.6f, size.y + 0.6f});
    // Window bands a storey apart, just proud of the walls; they glow at night.
    for (float y = kCurb + 2; y + 1.4f < kCurb + height; y += 3.5f)
      AddBox(Mesh("Windows"), {at.x, y + 0.7f, at.y}, {size.x + 0.1f, 1.4f, size.y + 0.1f});
  }
}

void Builder::Park(const BlockRect& inner) {
  const glm::vec2 c = (inner.min + inner.max) / 2.0f;
  AddFlatRect(Mesh("Sidewalk"), {inner.min.x, c.y - 2}, {inner.max.x, c.y + 2}, kCurb + 0.02f,
              kDraw);
  AddFlatRect(Mesh("Sidewalk"), {c.x - 2, inner.min.y}, {c.x + 2, inner.max.y}, kCurb + 0.02f,
              kDraw);
  // A pond 18 m square, laid 1 cm above the paths that cross beneath it.
  AddFlatRect(Mesh("Water"), c - 9.0f, c + 9.0f, kCurb + 0.03f, kDraw);
  for (int n = 0; n < 40; ++n) {
    const glm::vec2 p(Uniform(inner.min.x + 3, inner.max.x - 3),
                      Uniform(inner.min.y + 3, inner.max.y - 3));
    // Spots on the paths or the pond are dropped, not drawn again, so a park usually has fewer
    // than 40 trees. The pond's corners are 9 * 1.414 = 12.7 m from the middle, just inside the 13
    // m kept clear.
    if (std::abs(p.x - c.x) < 5 || std::abs(p.y - c.y) < 5 || glm::length(p - c) < 13) continue;
    const float h = Uniform(4, 8);
    // The trunk is solid, while the foliage above it is only drawn.
    Box("Tree", "Trunk", {p.x, kCurb + h / 2, p.y}, {0.5f, h, 0.5f});
    AddBox(Mesh("Foliage"), {p.x, kCurb + h + 1, p.y}, glm::vec3(Uniform(3, 5)),
           {0, Uniform(0, 90), 0});
  }
  for (int n = 0; n < 8; ++n)  // benches along the paths
    AddBox(*out.lowObjects, {c.x - 30 + n * 8.0f, kCurb + 0.4f, c.y + 3}, {1.8f, 0.5f, 0.6f});
}

void Builder::ParkingLot(const BlockRect& inner) {
  AddFlatRect(Mesh("Asphalt"), inner.min, inner.max, kCurb + 0.01f, kDraw);
  for (float x = inner.min.x + 6; x < inner.max.x - 6; x += 2.7f)
    for (float z : {inner.min.y + 10, inner.min.y + 40, inner.max.y - 40, inner.max.y - 10})
      AddFlatRect(Mesh("Marking"), {x, z - 2.5f}, {x + 0.12f, z + 2.5f}, kCurb + 0.03f, kDraw);
  for (float x = inner.min.x + 8; x < inner.max.x - 8; x += 12)
    AddBox(*out.lowObjects, {x, kCurb + 0.5f, inner.min.y + 25}, {0.25f, 1, 0.25f});  // bollards
}

// A plank `width` wide rising `rise` metres at `degrees` from `foot`, heading `yaw`.
void Builder::Ramp(const std::string& name, glm::vec3 foot, float yaw, float width, float rise,
                   float degrees) {
  const float a = glm::radians(degrees), y = glm::radians(yaw);
  // The slope's length, not its run on the ground: a rise of 1.5 m at 18 degrees needs 1.5 / 0.309
  // = 4.85 m. The angle must not be zero.
  const float length = rise / std::sin(a);
  const glm::vec3 forward(std::sin(y), 0, std::cos(y));
  const glm::vec3 along = forward * std::cos(a) + glm::vec3(0, std::sin(a), 0);
  const glm::vec3 up = glm::vec3(0, std::cos(a), 0) - forward * std::sin(a);
  // The plank is 0.5 m thick, so its centre sits 0.25 m below the surface, measured square to the
  // slope. That makes the top face start exactly at foot.
  const glm::vec3 centre = foot + along * (length / 2) - up * 0.25f;
  // The pitch is negative so that the end lying ahead in the heading goes up.
  Box(name, "Concrete", centre, {width, 0.5f, length}, {-degrees, yaw, 0});
}

void Builder::StuntPark(const BlockRect& inner) {
  const glm::vec2 c = (inner.min + inner.max) / 2.0f;
  AddFlatRect(Mesh("Concrete"), inner.min, inner.max, kCurb + 0.01f, kDraw);
  // Kickers to jump off, a long launch ramp, and a table with a landing on its far side.
  Ramp("Kicker", {c.x - 30, kCurb, inner.min.y + 8}, 0, 6, 1.5f, 18);
  Ramp("Kicker", {c.x, kCurb, inner.min.y + 8}, 0, 6, 2.5f, 22);
  Ramp("LaunchRamp", {c.x + 30, kCurb, inner.min.y + 8}, 0, 8, 4, 20);
  // At 12 degrees a 2 m rise runs 2 / tan(12) = 9.41 m along the ground. The 20 m table therefore
  // starts 9.41 m after this foot, and TableDown has its foot another 9.41 m beyond the table,
  // heading back toward it.
  Ramp("TableUp", {inner.min.x + 8, kCurb, c.y + 10}, 90, 8, 2, 12);
  Box("Table", "Concrete",
      {inner.min.x + 8 + 2 / std::tan(glm::radians(12.0f)) + 10, kCurb + 1, c.y + 10}, {20, 2, 8});
  Ramp(
      "TableDown",
      {inner.min.x + 8 + 2 / std::tan(glm::radians(12.0f)) + 20 + 2 / std::tan(glm::radians(12.0f)),
       kCurb, c.y + 10},
      -90, 8, 2, 12);
}

void Builder::CarPark(const BlockRect& inner) {
  const glm::vec2 c = (inner.min + inner.max) / 2.0f;
  constexpr float kHalf = 30, kRampWidth = 8, kRampFoot = -4, kLanding = 10;
  // The ramp's run on the ground, 30 + 4 = 34 m: from 4 m south of the middle to the deck's north
  // edge, where the landing begins.
  const float rampLength = kHalf - kRampFoot;
  AddFlatRect(Mesh("Concrete"), inner.min, inner.max, kCurb + 0.01f, kDraw);
  // Height of the floor the next ramp starts from: the block's top at first, then each finished
  // deck.
  float below = kCurb;
  int level = 0;
  for (float deck : kDeckHeights) {
    const std::string n = std::to_string(level);
    // Ramps alternate sides just outside the deck, each rising north to a landing that
    // runs across the deck's north edge; the deck reaches out on the other side to the
    // foot of the next ramp.
    const float side = level % 2 == 0 ? -1 : 1;
    const float x = c.x + side * (kHalf + kRampWidth / 2);
    const float rise = deck - below;
    // Slabs are 0.5 m thick and centred 0.25 m lower, so that deck, landing and approach share one
    // driving surface at the deck's height.
    Box("Deck" + n, "Concrete", {c.x, deck - 0.25f, c.y}, {2 * kHalf, 0.5f, 2 * kHalf});
    // The angle follows from the rise, so the ramp always ends at the landing: a rise of 3.4 m
    // over the 34 m run gives about 5.7 degrees.
    Ramp("CarParkRamp" + n, {x, below, c.y + kRampFoot}, 0, kRampWidth, rise,
         glm::degrees(std::atan(rise / rampLength)));
    Box("Landing" + n, "Concrete", {c.x, deck - 0.25f, c.y + kHalf + kLanding / 2},
        {2 * (kHalf + kRampWidth), 0.5f, kLanding});
    // 26 m, from the deck's south edge to 4 m south of the middle, which is where the next ramp
    // has its foot on that side.
    const float approachLength = kRampFoot + kHalf;
    Box("Approach" + n, "Concrete",
        {c.x - side * (kHalf + kRampWidth / 2), deck - 0.25f, c.y - kHalf + approachLength / 2},
        {kRampWidth, 0.5f, approachLength});
    // Closes the south edge across the deck and both ramp lanes.
    Box("Parapet", "Concrete", {c.x, deck + 0.5f, c.y - kHalf + 0.2f},
        {2 * (kHalf + kRampWidth), 1, 0.4f});
    for (int px = -1; px <= 1; px += 2)
      for (int pz = -1; pz <= 1; pz += 2)
        Box("Pillar", "Concrete", {c.x + px * 15.0f, (below + deck) / 2, c.y + pz * 15.0f},
            {0.8f, deck - below - 0.5f, 0.8f});
    below = deck;
    ++level;
  }
  // The lift's shaft: four posts up to the roof around the lift's platform.
  const Place lift = LiftPlace();
  for (int px = -1; px <= 1; px += 2)
    for (int pz = -1; pz <= 1; pz += 2)
      Box("LiftPost", "Metal", lift.position + glm::vec3(px * 3.6f, kDeckHeights[2] / 2, pz * 3.6f),
          {0.4f, kDeckHeights[2] + 1, 0.4f});
}

void Builder::Plaza(const BlockRect& inner) {
  const glm::vec2 c = (inner.min + inner.max) / 2.0f;
  AddFlatRect(Mesh("Paving"), inner.min, inner.max, kCurb + 0.01f, kDraw);
  Box("Fountain", "Concrete", {c.x, kCurb + 0.4f, c.y}, {14, 0.8f, 14});
  // The basin is 0.8 m high; the water lies 2 cm above its top and leaves a rim 0.5 m wide.
  AddFlatRect(Mesh("Water"), c - 6.5f, c + 6.5f, kCurb + 0.82f, kDraw);
  Box("Monument", "Metal", {c.x, kCurb + 5, c.y}, {1.5f, 10, 1.5f});
  for (int n = 0; n < 12; ++n)
    AddBox(*out.lowObjects, {c.x - 33 + n * 6.0f, kCurb + 0.4f, inner.min.y + 6},
           {1.8f, 0.5f, 0.6f});
}

void Builder::Edges() {
  const float e = CityHalfExtent();
  // The outer edge of the outermost road, where the apron around the city begins.
  const float ringIn = RoadLine(kBlocks) + RoadHalfWidth(kBlocks);
  // The north and south strips take the full width and the other two fit between them, so the
  // corners are not laid twice.
  const std::pair<glm::vec2, glm::vec2> aprons[] = {{{-e, ringIn}, {e, e}},
                                                    {{-e, -e}, {e, -ringIn}},
                                                    {{-e, -ringIn}, {-ringIn, ringIn}},
                                                    {{ringIn, -ringIn}, {e, ringIn}}};
  for (const auto& [min, max] : aprons) {
    Floor(min, max, kCurb, "Sidewalk");
    Raised(min, max, 0, kCurb, "Sidewalk");
  }
  // North, east and west end at a wall; the south quay drops into the harbour.
  Box("EdgeWall", "Concrete", {0, 0.75f, e - 0.5f}, {2 * e, 1.5f, 1});
  Box("EdgeWall", "Concrete", {e - 0.5f, 0.75f, 0}, {1, 1.5f, 2 * e});
  Box("EdgeWall", "Concrete", {-e + 0.5f, 0.75f, 0}, {1, 1.5f, 2 * e});
  // The quay's face goes 2 m below the water level, so that no gap shows under the surface. It is
  // drawn only.
  AddRectSides(Mesh("Concrete"), {-e, -e - 1}, {e, -e}, kWaterLevel - 2, kCurb, kDraw);
  AddFlatRect(Mesh("Water"), {-e - 400, -e - 500}, {e + 400, -e}, kWaterLevel, kDraw);
  // Land beyond the walls, so that the world does not end at the city's edge.
  AddFlatRect(Mesh("Grass"), {-e - 400, e}, {e + 400, e + 400}, -0.05f, kDraw);
  AddFlatRect(Mesh("Grass"), {-e - 400, -e}, {-e, e}, -0.05f, kDraw);
  AddFlatRect(Mesh("Grass"), {e, -e}, {e + 400, e}, -0.05f, kDraw);
}

void Builder::StreetLamps() {
  // Builds one lamp: post, arm, head, glowing underside and the point its light comes from. The
  // base stands beside the road and towardRoad is the unit direction the arm reaches in.
  auto post = [&](glm::vec3 base, glm::vec3 towardRoad, int row) {
    AddBox(Mesh("Metal"), base + glm::vec3(0, kLampHeight / 2, 0), {0.18f, kLampHeight, 0.18f});
    // The arm is 0.12 m thick and 1.6 m longer along its direction. The absolute value keeps the
    // size positive when that direction is -1.
    AddBox(Mesh("Metal"), base + glm::vec3(0, kLampHeight, 0) + towardRoad * 0.8f,
           glm::vec3(0.12f) + glm::abs(towardRoad) * 1.6f);
    const glm::vec3 head = base + glm::vec3(0, kLampHeight - 0.15f, 0) + towardRoad * 1.5f;
    AddBox(Mesh("LampHead"), head, {0.5f, 0.2f, 0.5f});
    // Reaches 2 cm below the head, so the glow shows from underneath. It goes into its row's own
    // mesh, and the lamp stored next carries the same row number.
    AddBox(*out.lampGlow[row], head - glm::vec3(0, 0.06f, 0), {0.46f, 0.12f, 0.46f});
    out.lamps.push_back({head - glm::vec3(0, 0.3f, 0), row});
  };
  // One row per road line. The meshes must exist before the first post, which writes into them.
  out.lampGlow.resize(kBlocks + 1);
  for (auto& g : out.lampGlow) g = std::make_shared<engine::Mesh>();
  for (int l = 0; l <= kBlocks; ++l)
    for (int from = 0; from < kBlocks; ++from)
      for (float t : {0.25f, 0.75f}) {
        // Lamps stand at a quarter and three quarters of each stretch between two lines.
        const float s = RoadLine(from) + t * kPitch, c = RoadLine(l);
        const float off = RoadHalfWidth(l) + 0.6f;
        const int rowOfZ = static_cast<int>(std::lround((s - RoadLine(0)) / kPitch));
        // Along X (on line l): one each side; along Z: likewise, grouped by nearest row.
        post({s, kCurb, c + off}, {0, 0, -1}, l);
        post({s, kCurb, c - off}, {0, 0, 1}, l);
        post({c + off, kCurb, s}, {-1, 0, 0}, rowOfZ);
        post({c - off, kCurb, s}, {1, 0, 0}, rowOfZ);
      }
}

}  // namespace

// The first call builds the city and later calls return the same object, so callers must treat its
// meshes as shared.
const CityGeometry& BuildCityGeometry() {
  static const CityGeometry geometry = [] {
    Builder b;
    // The ground and low-object meshes are written to directly, without a check, so they must
    // exist before the first part is laid.
    b.out.ground = std::make_shared<engine::Mesh>();
    b.out.ground->name = "City Ground";
    b.out.lowObjects = std::make_shared<engine::Mesh>();
    b.out.lowObjects->name = "City Props";
    b.Roads();
    b.Markings();
    b.Blocks();
    b.Edges();
    b.StreetLamps();
    // Chunks are cut last, once each material's mesh has received its pieces from all the steps
    // above.
    for (const auto& [material, mesh] : b.merged)
      b.out.meshes[material] = Chunked(*mesh, CityGeometry::kChunk);
    // The explicit move is needed because a member of a local object would otherwise be copied on
    // return.
    return std::move(b.out);
  }();
  return geometry;
}

}  // namespace content::city

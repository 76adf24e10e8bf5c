#pragma once
// The city's plan as data: an 8 x 8 grid of blocks about a kilometre across, its road
// graph, what stands on each block and where the game's places are (spawn points,
// event places, the lift, the edges). Metres, Y up; the centre intersection is the
// origin, +Z is north. The geometry builders and the scene read it; nothing here
// depends on a running scene.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/traffic/road_graph.h"

namespace content::city {

inline constexpr int kBlocks = 8;          // per side
inline constexpr float kPitch = 120;       // from one road's centre line to the next
inline constexpr float kLaneWidth = 3.5f;  // metres
inline constexpr float kSidewalk = 3;      // width, along every block's edge
inline constexpr float kCurb = 0.15f;      // blocks stand this high above the road
inline constexpr float kApron = 15;        // quay beyond the outer ring road
inline constexpr float kWaterLevel = -2.5f;

// Centre line of the i-th road along X (i = 0..kBlocks, west to east) or Z (south to
// north).
float RoadLine(int i);
// The outer ring and the two avenues through the centre have four lanes, the rest two.
bool FourLane(int i);
float RoadHalfWidth(int i);
// Outer edge of the city's ground (the quay's edge), on each side of the origin.
float CityHalfExtent();

enum class BlockKind { Buildings, Park, ParkingLot, StuntPark, CarPark, Plaza };
BlockKind KindOf(int bx, int bz);
// The block's ground (sidewalk included) from its south-west to its north-east corner.
struct BlockRect {
  glm::vec2 min, max;  // (x, z)
};
BlockRect BlockArea(int bx, int bz);

// A place in the world: where and facing which way (yaw in degrees, 0 looks along +Z).
struct Place {
  std::string name;
  glm::vec3 position{0.0f};
  float yaw = 0;
};

// Road graph: one intersection per crossing of road lines, index j * (kBlocks+1) + i.
const platform::traffic::RoadGraph& CityRoadGraph();
int IntersectionIndex(int i, int j);

std::vector<Place> OfflineSpawnPoints();  // 4, in lanes, facing along them
std::vector<Place> OnlineSpawnPoints();   // 15, at least 12 m apart
std::vector<Place> SpeedCameraPlaces();
std::vector<Place> ScoreBoxPlaces();
// The three challenge start zones: time trial, parkour trial, explosion trial.
std::vector<Place> ChallengeStartPlaces();

// The multi-level car park: its block, its deck heights (the top one is the roof) and
// the lift beside it.
inline constexpr int kCarParkBlockX = 5, kCarParkBlockZ = 5;
inline constexpr float kDeckHeights[] = {4.5f, 9, 13.5f};
Place LiftPlace();

}  // namespace content::city

// The navigation mesh on Recast (voxel build, tile by tile) and Detour (queries, crowd).
// Only this folder includes their headers.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/log.h"
#include "platform/navigation/navigation_mesh.h"

namespace platform::navigation {
namespace {

// BuildTile sets this on walkable polygons and both filters below ask for it, so a polygon whose
// flags stay 0 is never found by a query.
constexpr unsigned short kWalkFlag = 1;
// Detour refuses tile data with more than six vertices per polygon.
constexpr int kMaxVertsPerPoly = 6;

// Detour objects come from its own allocator, so they go back through the matching dtFree call and
// never through delete.
struct NavMeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// Recast's intermediate products of one tile, freed together.
struct TileWork {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* mesh = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  // Each pointer starts null and the rcFree calls accept null, so an early return from BuildTile
  // releases just the stages it reached.
  ~TileWork() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(mesh);
    rcFreePolyMeshDetail(detail);
  }
};

// Smallest power of two not below v: 5 gives 8, while 0 and 1 both give 1. Holds for v up to 2^31.
unsigned NextPow2(unsigned v) {
  unsigned p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Rounds down, so it is exact for the powers of two that NextPow2 returns: 8 shifts to 4, 2, 1 and
// gives 3. Zero gives 0.
unsigned Log2(unsigned v) {
  unsigned r = 0;
  while (v >>= 1) ++r;
  return r;
}

// The triangles as Recast wants them: a flat float array and each triangle wound so that
// its normal points up.
struct Soup {
  std::vector<float> verts;
  std::vector<int> tris;
  // Entry t bounds the indices 3t to 3t + 2 of tris, so the arrays must grow together. The y of
  // each vec2 holds a world z.
  std::vector<glm::vec2> triMin, triMax;  // (x, z) bounds per triangle
  glm::vec3 bmin{0.0f}, bmax{0.0f};
};

// Copies all vertices but only usable triangles, so indices keep their meaning while tris may be
// shorter than the input, or empty.
Soup MakeSoup(const WalkableGeometry& g) {
  Soup s;
  for (const glm::vec3& v : g.vertices) s.verts.insert(s.verts.end(), {v.x, v.y, v.z});
  const int vertexCount = static_cast<int>(g.vertices.size());
  // One or two indices left over at the end are ignored.
  for (std::size_t t = 0; t + 2 < g.triangles.size(); t += 3) {
    int a = g.triangles[t], b = g.triangles[t + 1], c = g.triangles[t + 2];
    // A triangle that names a vertex outside the array is dropped whole, before anything is read
    // through it.
    if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount)
      continue;
    const glm::vec3 n = glm::cross(g.vertices[b] - g.vertices[a], g.vertices[c] - g.vertices[a]);
    // Recast judges slope by the normal's y, so a floor wound the other way would count as too
    // steep. With a = (0,0,0), b = (1,0,0), c = (0,0,1) the normal is (0,-1,0), and swapping b and
    // c turns it up.
    if (n.y < 0) std::swap(b, c);
    s.tris.insert(s.tris.end(), {a, b, c});
    glm::vec2 lo(g.vertices[a].x, g.vertices[a].z), hi = lo;
    for (int i : {b, c}) {
      lo = glm::min(lo, glm::vec2(g.vertices[i].x, g.vertices[i].z));
      hi = glm::max(hi, glm::vec2(g.vertices[i].x, g.vertices[i].z));
    }
    s.triMin.push_back(lo);
    s.triMax.push_back(hi);
  }
  // The bounds cover all vertices, including those no kept triangle uses. Without vertices they
  // stay zero.
  if (!g.vertices.empty()) {
    s.bmin = s.bmax = g.vertices[0];
    for (const glm::vec3& v : g.vertices) {
      s.bmin = glm::min(s.bmin, v);
      s.bmax = glm::max(s.bmax, v);
    }
  }
  return s;
}

// One tile's Detour data, or empty when nothing walkable falls in it.
std::vector<unsigned char> BuildTile(rcContext& ctx, const Soup& soup, const rcConfig& base, int tx,
                                     int tz, const glm::vec3& origin, float tileWorld) {
  // The bounds and grid size differ per tile, so they are set on a copy and the shared settings
  // stay untouched.
  rcConfig cfg = base;
  cfg.bmin[0] = origin.x + static_cast<float>(tx) * tileWorld;
  cfg.bmin[1] = soup.bmin.y - 1;
  cfg.bmin[2] = origin.z + static_cast<float>(tz) * tileWorld;
  cfg.bmax[0] = cfg.bmin[0] + tileWorld;
  // The extra headroom keeps the highest surface, plus an agent standing on it, inside the voxel
  // volume.
  cfg.bmax[1] = soup.bmax.y + base.walkableHeight * base.ch + 1;
  cfg.bmax[2] = cfg.bmin[2] + tileWorld;
  // The tile is voxelised with a margin of its neighbours' ground, so that erosion and region
  // building see the same surroundings on both sides of a seam. A border of 5 cells of 0.25 adds
  // 1.25 units on each side.
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  const glm::vec2 lo(cfg.bmin[0] - border, cfg.bmin[2] - border);
  const glm::vec2 hi(cfg.bmax[0] + border, cfg.bmax[2] + border);

  std::vector<int> tris;
  // Keeps each triangle whose bounding rectangle touches the widened tile. A triangle across a
  // seam therefore goes into several tiles. Only indices are copied; the vertex array stays shared
  // and complete.
  for (std::size_t t = 0; t < soup.triMin.size(); ++t)
    if (soup.triMin[t].x <= hi.x && soup.triMax[t].x >= lo.x && soup.triMin[t].y <= hi.y &&
        soup.triMax[t].y >= lo.y)
      tris.insert(tris.end(), soup.tris.begin() + static_cast<long>(3 * t),
                  soup.tris.begin() + static_cast<long>(3 * t + 3));
  if (tris.empty()) return {};

  // From here the bounds include the border, and the grid size must agree with them: 64 cells with
  // a border of 5 make 74 per side.
  cfg.bmin[0] = lo.x;
  cfg.bmin[2] = lo.y;
  cfg.bmax[0] = hi.x;
  cfg.bmax[2] = hi.y;
  cfg.width = cfg.tileSize + 2 * cfg.borderSize;
  cfg.height = cfg.tileSize + 2 * cfg.borderSize;

  TileWork w;
  const int nverts = static_cast<int>(soup.verts.size() / 3);
  const int ntris = static_cast<int>(tris.size() / 3);
  w.solid = rcAllocHeightfield();
  if (!w.solid || !rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
    return {};
  // Zero is Recast's null area. The marking call changes only triangles within the slope limit, so
  // steep ones stay 0 and are rasterised as obstacles.
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), nverts, tris.data(),
                          ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, tris.data(), areas.data(), ntris,
                            *w.solid, cfg.walkableClimb))
    return {};
  // The order matters: this filter can make spans walkable again when they lie within a climb of
  // walkable ground. The two after it then remove ledges and places too low to stand in; run
  // earlier, their work could be undone.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);

  w.compact = rcAllocCompactHeightfield();
  if (!w.compact ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.compact))
    return {};
  // Pulls the walkable area back from walls and edges by the agent's radius, so paths can be
  // followed by the agent's centre. A radius of 0.5 with cells of 0.2 erodes 3 cells, or 0.6
  // units.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.compact)) return {};
  // Monotone regions skip the distance field: the city's walkways are long thin strips,
  // where watershed regions buy nothing.
  if (!rcBuildRegionsMonotone(&ctx, *w.compact, cfg.borderSize, cfg.minRegionArea,
                              cfg.mergeRegionArea))
    return {};
  w.contours = rcAllocContourSet();
  if (!w.contours ||
      !rcBuildContours(&ctx, *w.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.contours))
    return {};
  // Geometry was present but none of it stayed walkable, which is an ordinary empty tile.
  if (w.contours->nconts == 0) return {};
  w.mesh = rcAllocPolyMesh();
  if (!w.mesh || !rcBuildPolyMesh(&ctx, *w.contours, cfg.maxVertsPerPoly, *w.mesh)) return {};
  w.detail = rcAllocPolyMeshDetail();
  if (!w.detail || !rcBuildPolyMeshDetail(&ctx, *w.mesh, *w.compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *w.detail))
    return {};
  if (w.mesh->npolys == 0) return {};
  // Recast leaves the polygon flags for the caller to fill in.
  for (int i = 0; i < w.mesh->npolys; ++i)
    w.mesh->flags[i] = w.mesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = w.mesh->verts;
  params.vertCount = w.mesh->nverts;
  params.polys = w.mesh->polys;
  params.polyAreas = w.mesh->areas;
  params.polyFlags = w.mesh->flags;
  params.polyCount = w.mesh->npolys;
  params.nvp = w.mesh->nvp;
  params.detailMeshes = w.detail->meshes;
  params.detailVerts = w.detail->verts;
  params.detailVertsCount = w.detail->nverts;
  params.detailTris = w.detail->tris;
  params.detailTriCount = w.detail->ntris;
  // Cells go back to world units with their rounding kept, so Detour gets the sizes the mesh was
  // built for: a height of 1.8 with ch 0.25 became 8 cells and is passed as 2.0.
  params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
  params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  params.tileX = tx;
  // Detour's second tile axis runs along world z.
  params.tileY = tz;
  params.tileLayer = 0;
  // The mesh's own bounds are used because Recast has already taken the border off them; those in
  // cfg still include it.
  rcVcopy(params.bmin, w.mesh->bmin);
  rcVcopy(params.bmax, w.mesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The bounding volume tree lets box queries such as findNearestPoly skip most polygons of a
  // tile.
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return {};
  // Detour allocated the buffer, so it is copied into the vector and returned with dtFree.
  std::vector<unsigned char> out(data, data + size);
  dtFree(data);
  return out;
}

glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

// Detour's random point takes a plain function: the caller's generator is parked here
// for the duration of one call on this thread.
thread_local const std::function<float()>* tRandom = nullptr;
// Falls back to 0 when no generator is parked on this thread.
float CallRandom() { return tRandom ? (*tRandom)() : 0.0f; }

// Runs agents on a mesh it does not own, so the mesh must outlive it. Agents are known by their
// slot index. If set-up fails the object still exists, but ok_ stays false and its methods answer
// as if there were no agents.
class DetourCrowd final : public NavCrowd {
 public:
  DetourCrowd(dtNavMesh& mesh, int maxAgents, float maxRadius) {
    crowd_.reset(dtAllocCrowd());
    query_.reset(dtAllocNavMeshQuery());
    // The checks run left to right, so nothing is initialised through a null pointer. 2048 limits
    // the nodes of one search.
    ok_ = crowd_ && query_ && crowd_->init(maxAgents, maxRadius, &mesh) &&
          dtStatusSucceed(query_->init(&mesh, 2048));
    filter_.setIncludeFlags(kWalkFlag);
  }

  // Returns the slot index, or -1 when set-up failed, no mesh lies near the position or the crowd
  // is full.
  int AddAgent(const glm::vec3& position, const AgentParams& p) override {
    if (!ok_) return -1;
    float nearest[3];
    if (!Nearest(position, 2, nearest)) return -1;
    dtCrowdAgentParams params{};
    params.radius = p.radius;
    params.height = p.height;
    params.maxAcceleration = p.maxAcceleration;
    params.maxSpeed = p.maxSpeed;
    // The ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and
    // walls and 15 along the path for shortcuts.
    params.collisionQueryRange = p.radius * 12;
    params.pathOptimizationRange = p.radius * 30;
    // Has an effect only together with DT_CROWD_SEPARATION below.
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                         DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    return crowd_->addAgent(nearest, &params);
  }

  // An unknown or already removed index is ignored. The freed slot can be given to a later agent,
  // so the caller should forget the index.
  void RemoveAgent(int agent) override {
    if (Agent(agent)) crowd_->removeAgent(agent);
  }

  bool SetDestination(int agent, const glm::vec3& target) override {
    if (!Agent(agent)) return false;
    float nearest[3];
    dtPolyRef ref = 0;
    if (!Nearest(target, 2, nearest, &ref)) return false;
    // This only files the request; the path is searched during later updates. True means accepted,
    // not that the target can be reached.
    return crowd_->requestMoveTarget(agent, ref, nearest);
  }

  bool Warp(int agent, const glm::vec3& position) override {
    dtCrowdAgent* a = Agent(agent) ? crowd_->getEditableAgent(agent) : nullptr;
    float nearest[3];
    dtPolyRef ref = 0;
    if (!a || !Nearest(position, 2, nearest, &ref)) return false;
    // What adding an agent does, kept in the same slot so its index stays valid.
    a->corridor.reset(ref, nearest);
    // The cached walls, neighbours and corners describe the old place and would steer the agent
    // wrongly at the new one.
    a->boundary.reset();
    a->partial = false;
    a->topologyOptTime = 0;
    a->targetReplanTime = 0;
    a->nneis = 0;
    a->ncorners = 0;
    dtVcopy(a->npos, nearest);
    // Without this the agent would leave its new place with the speed it had at the old one.
    dtVset(a->dvel, 0, 0, 0);
    dtVset(a->nvel, 0, 0, 0);
    dtVset(a->vel, 0, 0, 0);
    a->desiredSpeed = 0;
    // Also revives an agent that the crowd had marked invalid for having lost the mesh.
    a->state = DT_CROWDAGENT_STATE_WALKING;
    // The old destination is dropped, so SetDestination must be called again after a warp.
    crowd_->resetMoveTarget(agent);
    return true;
  }

  void SetMaxSpeed(int agent, float speed) override {
    if (!Agent(agent)) return;
    // The update replaces the whole parameter set, so the current one is copied and a single field
    // changed.
    dtCrowdAgentParams params = crowd_->getAgent(agent)->params;
    params.maxSpeed = speed;
    crowd_->updateAgentParameters(agent, &params);
  }

  void Update(float seconds) override {
    // A zero, negative or NaN step does nothing.
    if (ok_ && seconds > 0) crowd_->update(seconds, nullptr);
  }

  AgentState State(int agent) const override {
    const dtCrowdAgent* a = Agent(agent);
    if (!a) return {};
    AgentState s;
    s.position = V(a->npos);
    s.velocity = V(a->vel);
    s.desiredVelocity = V(a->dvel);
    // A request still waiting for its path already counts as a destination.
    s.hasDestination = a->targetState != DT_CROWDAGENT_TARGET_NONE &&
                       a->targetState != DT_CROWDAGENT_TARGET_FAILED;
    if (!s.hasDestination) return s;
    glm::vec3 from = s.position;
    bool reachedEnd = false;
    // Adds up the legs from corner to corner. An agent at x = 0 with corners at 3 and 7 gets 3 + 4
    // = 7; if the target lies at 12 and the last corner is not the end, the step below adds 5.
    for (int i = 0; i < a->ncorners; ++i) {
      const glm::vec3 corner = V(&a->cornerVerts[3 * i]);
      s.remainingDistance += glm::distance(from, corner);
      from = corner;
      reachedEnd = (a->cornerFlags[i] & DT_STRAIGHTPATH_END) != 0;
    }
    // Corners are only the next few: the rest is counted as a straight line.
    if (!reachedEnd) s.remainingDistance += glm::distance(from, V(a->targetPos));
    return s;
  }

  int agentCount() const override {
    int n = 0;
    // getAgentCount is the number of slots, not of agents in use, so the active ones are counted.
    for (int i = 0; ok_ && i < crowd_->getAgentCount(); ++i) n += crowd_->getAgent(i)->active;
    return n;
  }

 private:
  // The gate for indices from outside: null unless set-up succeeded, the index is within the slots
  // and the slot is in use.
  const dtCrowdAgent* Agent(int agent) const {
    if (!ok_ || agent < 0 || agent >= crowd_->getAgentCount()) return nullptr;
    const dtCrowdAgent* a = crowd_->getAgent(agent);
    return a && a->active ? a : nullptr;
  }

  // Snaps p to the closest walkable polygon. The extents are half sizes, so a range of 2 searches
  // a box 4 units wide.
  bool Nearest(const glm::vec3& p, float range, float* out, dtPolyRef* ref = nullptr) const {
    const float centre[3] = {p.x, p.y, p.z};
    const float extents[3] = {range, range, range};
    dtPolyRef found = 0;
    // Finding nothing still counts as success in Detour and leaves the reference 0, so both are
    // tested.
    if (dtStatusFailed(query_->findNearestPoly(centre, extents, &filter_, &found, out)) || !found)
      return false;
    if (ref) *ref = found;
    return true;
  }

  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  dtQueryFilter filter_;
  bool ok_ = false;
};

// Owns the Detour mesh, which its query and the crowds it creates point into. Crowds must
// therefore be destroyed before it.
class DetourNavMesh final : public NavMesh {
 public:
  DetourNavMesh(std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh) : mesh_(std::move(mesh)) {
    query_.reset(dtAllocNavMeshQuery());
    // A query that cannot be initialised is dropped, so a null query_ is the one sign of failure
    // that the point lookups test.
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), 2048))) query_.reset();
    filter_.setIncludeFlags(kWalkFlag);
  }

  std::optional<glm::vec3> NearestPoint(const glm::vec3& point, float maxDistance) const override {
    if (!query_ || !(maxDistance > 0)) return std::nullopt;
    const float centre[3] = {point.x, point.y, point.z};
    // For a distance of 2 the box admits a point offset by 1.9 in both x and z, about 2.69 away,
    // which the check below then refuses.
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(centre, extents, &filter_, &ref, nearest)) || !ref)
      return std::nullopt;
    // The query searched a box; "within" is a sphere.
    if (glm::distance(V(nearest), point) > maxDistance) return std::nullopt;
    return V(nearest);
  }

  std::optional<glm::vec3> RandomPoint(const std::function<float()>& random01) const override {
    if (!query_) return std::nullopt;
    // Only the address is kept, so it is cleared straight after the call and never outlives the
    // caller's function.
    tRandom = &random01;
    dtPolyRef ref = 0;
    float point[3];
    const dtStatus status = query_->findRandomPoint(&filter_, CallRandom, &ref, point);
    tRandom = nullptr;
    if (dtStatusFailed(status) || !ref) return std::nullopt;
    return V(point);
  }

  int polygonCount() const override {
    int n = 0;
    // The const reference selects Detour's public getTile; the non-const overload is private.
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
      const dtMeshTile* tile = m.getTile(i);
      // Slots without a tile have no header.
      if (tile && tile->header) n += tile->header->polyCount;
    }
    return n;
  }

  // Never returns null: a crowd that failed to set up shows it by AddAgent returning -1.
  std::unique_ptr<NavCrowd> CreateCrowd(int maxAgents, float maxAgentRadius) override {
    return std::make_unique<DetourCrowd>(*mesh_, maxAgents, maxAgentRadius);
  }

 private:
  // Declared before query_, so it is destroyed after the query that points into it.
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  dtQueryFilter filter_;
};

}  // namespace

// Cuts the ground into square tiles on the xz plane, builds each one alone and adds the non-empty
// ones to a single mesh. Null means no usable triangles, a failed set-up or no tile with walkable
// ground. cellSize and cellHeight are divisors and must be positive.
std::unique_ptr<NavMesh> BuildNavMesh(const WalkableGeometry& geometry,
                                      const NavMeshSettings& settings) {
  const Soup soup = MakeSoup(geometry);
  if (soup.tris.empty()) return nullptr;

  rcConfig cfg{};
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.maxSlopeDegrees;
  // Height and radius round up and climb rounds down, so the mesh never promises more than the
  // agent can do. With ch 0.25 a climb of 0.4 becomes 1 cell, or 0.25.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas are in cells: with cs 0.25, isolated regions under 64 cells, or 4 square units, are
  // discarded.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.tileSize = std::max(16, settings.tileCells);
  // Must be at least the erosion radius, or the tile's outer edge would be eroded as if the ground
  // ended there.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;

  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  const glm::vec3 origin = soup.bmin;
  // Geometry without extent along an axis still gets one tile. An extent of 100 with tiles of 16
  // gives 6.25, so 7.
  const int tilesX = std::max(1, static_cast<int>(std::ceil((soup.bmax.x - origin.x) / tileWorld)));
  const int tilesZ = std::max(1, static_cast<int>(std::ceil((soup.bmax.z - origin.z) / tileWorld)));
  // Tile and polygon numbers share 22 bits, which leaves Detour the 10 salt bits it demands in a
  // 32-bit reference. 7 by 5 tiles are 35, rounded up to 64: 6 bits for tiles and 16 for polygons.
  const unsigned tileBits = std::min(14u, Log2(NextPow2(static_cast<unsigned>(tilesX * tilesZ))));
  dtNavMeshParams params{};
  params.orig[0] = origin.x;
  params.orig[1] = origin.y;
  params.orig[2] = origin.z;
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);

  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    engine::log::Error("the navigation mesh could not be set up");
    return nullptr;
  }
  // False turns off Recast's logging and timers.
  rcContext ctx(false);
  int tiles = 0;
  for (int tz = 0; tz < tilesZ; ++tz)
    for (int tx = 0; tx < tilesX; ++tx) {
      std::vector<unsigned char> data = BuildTile(ctx, soup, cfg, tx, tz, origin, tileWorld);
      if (data.empty()) continue;
      // DT_TILE_FREE_DATA makes the mesh release this buffer with dtFree, so it must come from
      // dtAlloc and not from the vector.
      auto* copy =
          static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
      std::copy(data.begin(), data.end(), copy);
      if (dtStatusFailed(
              mesh->addTile(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        // The mesh takes ownership only when addTile succeeds; a refused tile is freed here and
        // left out.
        dtFree(copy);
        continue;
      }
      ++tiles;
    }
  if (tiles == 0) return nullptr;
  return std::make_unique<DetourNavMesh>(std::move(mesh));
}

}  // namespace platform::navigation

/*
 * Drives the game one frame at a time and owns what lives through it: scenes, physics, running
 * sequences and the lists of active components. Tick updates the clock, then runs each phase over
 * those lists. Destroys and scene loads asked for by callbacks are only queued, and EndOfFrame
 * carries them out, so objects do not vanish under a running phase. Sequences are coroutines held
 * as runners; each is stepped once when it starts and then once a frame, until it ends, fails or
 * its owner goes.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "engine/app.h"
#include "engine/game_clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;

// An inactive object hides its whole subtree, since the walk returns before reaching the children.
// includeDisabled only lets through switched-off components of active objects.
void Collect(Entity& o, std::vector<Component*>& out, bool includeDisabled) {
  if (!o.active() || !o.isLive()) return;
  for (auto& c : o.components())
    if (includeDisabled || c->enabled()) out.push_back(c.get());
  for (std::size_t i = 0; i < o.children().size(); ++i)
    Collect(*o.children()[i], out, includeDisabled);
}
}  // namespace

Engine::Engine() : physics_(std::make_unique<PhysicsWorld>(nullptr)) {
  // The newest engine wins: the pointer moves to it, and the older engine lives on without being
  // reachable through instance().
  if (g_engine) log::Error("a second Engine was created; the first one is replaced");
  g_engine = this;
  Input::Reset();
}

Engine::~Engine() {
  // Tear the scenes down with their callbacks, so every `manage` is cleared.
  while (!scenes_.empty()) UnloadNow(scenes_.back().get());
  // UnloadNow only finds scenes in scenes_, so the kept objects get the same treatment here:
  // disable all roots, then OnDestroyed, then free.
  if (keepAlive_) {
    Scene* k = keepAlive_.get();
    for (auto& root : k->roots_)
      if (root->activeInTree()) root->CallDisable();
    for (auto& root : k->roots_) {
      auto destroyAll = [](auto& self, Entity& o) -> void {
        for (auto& c : o.components())
          if (c->created_ && !c->destroyQueued_) {
            // Set before the callback, so a Destroy of this component from inside OnDestroyed is
            // ignored by QueueDestroy.
            c->destroyQueued_ = true;
            c->OnDestroyed();
          }
        for (auto& child : o.children()) self(self, *child);
      };
      destroyAll(destroyAll, *root);
    }
    keepAlive_.reset();
  }
  // Sequences of kept objects were not stopped above. Their owners are freed by now, which is fine
  // for FinishRunner because it touches only the coroutine frames.
  for (auto& r : runners_) FinishRunner(r);
  runners_.clear();
  // An engine that was replaced must not clear the pointer to its successor. Cleared last, so the
  // callbacks above can still reach this engine.
  if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::instance() {
  if (!g_engine) {
    log::Error("the engine is used before it exists");
    std::abort();
  }
  return *g_engine;
}

bool Engine::exists() { return g_engine != nullptr; }

void Engine::SetPhysicsBackend(std::unique_ptr<PhysicsServer> backend) {
  physics_->SetServer(std::move(backend));
}
PhysicsServer& Engine::physics() { return physics_->server(); }

// ---- scenes ----

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  for (auto& e : registry_)
    if ((buildIndex >= 0 && e.buildIndex == buildIndex) || e.name == name) {
      e = {buildIndex, std::move(name), std::move(builder)};
      return;
    }
  registry_.push_back({buildIndex, std::move(name), std::move(builder)});
}

// An index of 0 or more decides alone and the name is ignored, as when Boot passes an empty one;
// the name counts only for a negative index.
const Engine::SceneEntry* Engine::FindScene(int buildIndex, const std::string& name) const {
  for (auto& e : registry_)
    if ((buildIndex >= 0 && e.buildIndex == buildIndex) || (buildIndex < 0 && e.name == name))
      return &e;
  return nullptr;
}

std::shared_ptr<SceneLoad> Engine::RequestLoad(int buildIndex, const std::string& name,
                                               LoadMode mode) {
  auto op = std::make_shared<SceneLoad>();
  const SceneEntry* entry = FindScene(buildIndex, name);
  if (!entry) {
    log::Error("no scene {} is registered", buildIndex >= 0 ? std::to_string(buildIndex) : name);
    // Marked done although nothing was loaded, so code that polls for completion does not wait for
    // ever.
    op->done_ = true;
    return op;
  }
  // Scenes are built from code, so reading one is instant: an asynchronous load is at
  // 0.9 at once and waits there until its activation is allowed.
  op->progress_ = 0.9f;
  loads_.push_back({buildIndex, name, mode, op});
  return op;
}

void Engine::RequestUnload(const std::string& name) { unloads_.push_back(name); }

std::vector<Scene*> Engine::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  // The kept scene comes last, so in TreeOrder its objects sort after those of all other scenes.
  if (keepAlive_) out.push_back(keepAlive_.get());
  return out;
}

std::vector<Entity*> Engine::AllRoots() const {
  std::vector<Entity*> out;
  for (Scene* s : loadedScenes())
    for (auto& r : s->roots()) out.push_back(r.get());
  return out;
}

Scene& Engine::KeepAliveScene() {
  if (!keepAlive_) {
    keepAlive_ = std::make_unique<Scene>("KeepAcrossSceneLoads", -1);
    // This scene never goes through Activate, which sets the flag for the others.
    keepAlive_->loaded_ = true;
  }
  return *keepAlive_;
}

void Engine::MoveToKeepAlive(Entity* root) {
  KeepAliveScene();
  if (!root || root->scene() == keepAlive_.get()) return;
  Scene* from = root->scene();
  if (!from) {
    log::Error("KeepAcrossSceneLoads({}) on an object outside every scene", root->name);
    return;
  }
  // Ownership passes from the old parent or scene to the kept scene's roots. No disable or destroy
  // is requested here: the object is moved, not rebuilt.
  auto owned = root->DetachFromParent();
  owned->scene_ = keepAlive_.get();
  keepAlive_->roots_.push_back(std::move(owned));
}

void Engine::Boot(int buildIndex) {
  RequestLoad(buildIndex, {}, LoadMode::Single);
  ProcessLoads();
}

void Engine::Activate(SceneEntry entry, LoadMode mode) {
  if (mode == LoadMode::Single) {
    while (!scenes_.empty()) UnloadNow(scenes_.back().get());
    active_ = nullptr;
  }
  auto scene = std::make_unique<Scene>(entry.name, entry.buildIndex);
  Scene* s = scene.get();
  scenes_.push_back(std::move(scene));
  // An additive scene becomes the active one only when there is none. The scene is already in
  // scenes_ while its builder runs, but loaded_ stays false until the builder returns.
  if (mode == LoadMode::Single || !active_) active_ = s;
  // A builder that finds its scene wrong (a name it looks up is missing) throws: the
  // game stops here rather than run a scene built wrong.
  try {
    if (entry.builder) entry.builder(*s);
  } catch (const std::exception& e) {
    log::Error("scene {} ({}) could not be built: {}", entry.buildIndex, entry.name, e.what());
    std::abort();
  }
  s->loaded_ = true;
  // Roots added by the builder come to life now; later roots do so as they are added.
  // OnCreated may move roots away (KeepAcrossSceneLoads), so walk a snapshot.
  std::vector<Handle<Entity>> roots;
  for (auto& r : s->roots_) roots.emplace_back(r.get());
  // A handle gives null once its object is freed, so a root that an earlier root's OnCreated got
  // rid of is skipped.
  for (auto& r : roots)
    if (Entity* root = r.get()) root->GoLive(s);
  log::Info("scene {} ({}) loaded", entry.buildIndex, entry.name);
}

void Engine::UnloadNow(Scene* scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == scene; });
  if (it == scenes_.end()) return;
  // Disable and destroy with callbacks, then free everything at once.
  for (std::size_t i = 0; i < scene->roots_.size(); ++i)
    if (scene->roots_[i]->activeInTree()) scene->roots_[i]->CallDisable();
  // Runs after every root has been disabled, so no OnDestroyed sees another object of the scene
  // still enabled from before. Sequences stop first, while their owner still exists.
  auto destroyAll = [this](auto& self, Entity& o) -> void {
    for (auto& c : o.components()) {
      StopSequences(c.get());
      if (c->created_ && !c->destroyQueued_) {
        c->destroyQueued_ = true;
        c->OnDestroyed();
      }
    }
    for (std::size_t i = 0; i < o.children().size(); ++i) self(self, *o.children()[i]);
  };
  for (std::size_t i = 0; i < scene->roots_.size(); ++i) destroyAll(destroyAll, *scene->roots_[i]);
  // Found again by pointer before anything is moved out: the callbacks above may have
  // changed the list, and a moved-from entry no longer matches.
  it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == scene; });
  auto owned = std::move(*it);
  scenes_.erase(it);
  // The longest-loaded scene left takes over. This happens before the old scene is freed, so
  // active_ does not point at freed memory.
  if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
  owned.reset();
}

void Engine::ProcessLoads() {
  for (auto& name : unloads_)
    for (auto& s : scenes_)
      if (s->name() == name) {
        UnloadNow(s.get());
        // UnloadNow erases from scenes_, which invalidates this loop, so it must end here. One
        // request therefore unloads one scene of that name.
        break;
      }
  unloads_.clear();

  std::vector<PendingLoad> pending;
  // Loads requested by callbacks or builders during this pass land in the emptied loads_ and wait
  // for the next pass, as do those whose activation is still held back.
  pending.swap(loads_);
  for (auto& load : pending) {
    SceneLoad& op = *load.op;
    if (op.done_) continue;
    if (!op.activateWhenLoaded) {
      loads_.push_back(load);
      continue;
    }
    // Found again now: the builder is the one registered when the scene activates.
    if (const SceneEntry* entry = FindScene(load.buildIndex, load.name))
      Activate(*entry, load.mode);
    else
      log::Error("scene {} is no longer registered",
                 load.buildIndex >= 0 ? std::to_string(load.buildIndex) : load.name);
    op.progress_ = 1.0f;
    op.done_ = true;
  }
}

// ---- destruction ----

void Engine::QueueDestroy(Entity* object) {
  // The flag makes a second Destroy of the same object harmless: it is queued once.
  if (!object || object->destroyQueued_) return;
  if (!object->isLive()) {
    log::Error("Destroy({}) on an object outside every scene is ignored", object->name);
    return;
  }
  object->destroyQueued_ = true;
  destroyObjects_.emplace_back(object);
}

void Engine::QueueDestroy(Component* component) {
  if (!component || component->destroyQueued_) return;
  component->destroyQueued_ = true;
  destroyComponents_.emplace_back(component);
}

void Engine::ProcessDestroys() {
  // Destroys requested by OnDestroyed run in the same pass.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    // The queue is taken whole, so a Destroy called from a callback goes into a fresh one and does
    // not disturb this loop; the outer while then picks it up.
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& h : comps) {
      Component* c = h.get();
      if (!c) continue;
      if (c->enableCalled_) c->BecomeDisabled();
      StopSequences(c);
      if (c->created_) c->OnDestroyed();
      auto& list = c->entity_->components_;
      // Searched by pointer only now, because the callbacks above may have added components and
      // shifted positions. The erase frees the component.
      list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }));
    }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& h : objects) {
      Entity* o = h.get();
      if (!o) continue;
      if (o->activeInTree()) o->CallDisable();
      auto destroyAll = [this](auto& self, Entity& g) -> void {
        for (auto& c : g.components()) {
          StopSequences(c.get());
          if (c->created_ && !c->destroyQueued_) c->OnDestroyed();
          c->destroyQueued_ = true;
        }
        for (std::size_t i = 0; i < g.children().size(); ++i) self(self, *g.children()[i]);
      };
      destroyAll(destroyAll, *o);
      // Detaching hands over the owning pointer, and dropping it frees the object with its
      // subtree. That must come after the callbacks, which still need the tree.
      auto owned = o->DetachFromParent();
      owned.reset();
    }
  }
}

// ---- sequences ----

void Engine::StartSequence(Component* owner, Sequence sequence) {
  if (!sequence.valid()) return;
  if (!owner->entity().isLive() || !owner->entity().activeInTree()) {
    log::Warning("a sequence cannot start on {}, which is not active", owner->name());
    return;
  }
  runners_.push_back(Runner{owner, sequence.release(), time_.frame});
  // The first stretch runs before StartSequence returns. runners_ is a list, so this reference
  // survives if the sequence starts others meanwhile.
  StepRunner(runners_.back());
}

void Engine::StopSequences(Component* owner) {
  for (auto& r : runners_)
    if (r.owner == owner && !r.dead) {
      r.dead = true;
      // A sequence that stops its own owner is inside resume, and its frames cannot be freed yet.
      // It is only marked, and StepRunner frees it once resume has returned.
      if (!r.running) FinishRunner(r);
    }
}

void Engine::FinishRunner(Runner& r) {
  r.dead = true;
  // Free nested frames from the innermost out.
  std::vector<Sequence::handle_type> chain;
  // Collects root, child, grandchild in that order and destroys them backwards. Clearing root
  // afterwards makes a second call do nothing.
  for (auto h = r.root; h; h = h.promise().child) chain.push_back(h);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
  r.root = {};
}

void Engine::StepRunner(Runner& r) {
  r.running = true;
  while (!r.dead) {
    Sequence::handle_type parent, leaf = r.root;
    // Only the innermost sequence can go on; those above it wait for their child to finish.
    while (leaf.promise().child) {
      parent = leaf;
      leaf = leaf.promise().child;
    }
    auto& p = leaf.promise();
    if (p.resumeWhen) {
      // Still waiting: the runner is left as it is and the condition is asked again next frame.
      if (!p.resumeWhen()) break;
      p.resumeWhen = nullptr;
    }
    leaf.resume();
    if (r.dead) break;
    if (p.error) {
      try {
        std::rethrow_exception(p.error);
      } catch (const std::exception& e) {
        log::Error("a sequence of {} failed: {}", r.owner->name(), e.what());
      } catch (...) {
        log::Error("a sequence of {} failed", r.owner->name());
      }
      // An exception ends the whole chain, even when a nested sequence threw it; it is not passed
      // on to the sequence that awaits it.
      r.dead = true;
      break;
    }
    if (leaf.done()) {
      if (!parent) {
        r.dead = true;
        break;
      }
      // Unhooked before it is destroyed, or the next walk down the chain would step into a freed
      // frame.
      parent.promise().child = {};
      leaf.destroy();
      continue;  // the awaiting sequence goes on at once
    }
    if (p.child) continue;  // just awaited a nested sequence: start it now
    // A sequence that suspended without naming a condition waits for the next frame; without this
    // it would have nothing to wait on.
    if (!p.resumeWhen) p.resumeWhen = NextFrame().condition;
    break;
  }
  r.running = false;
  if (r.dead && r.root) FinishRunner(r);
}

void Engine::RunSequences() {
  for (auto it = runners_.begin(); it != runners_.end(); ++it)
    if (!it->dead && it->startedFrame != time_.frame) StepRunner(*it);
  runners_.remove_if([](const Runner& r) { return r.dead && !r.running; });
}

std::vector<Component*> Engine::LiveComponents(bool includeDisabled) const {
  std::vector<Component*> out;
  for (Entity* root : AllRoots()) Collect(*root, out, includeDisabled);
  return out;
}

// ---- lists ----

namespace {
// Each role is one bit: Frame has the value 2, so callbacks of binary 0100 mean that only OnFrame
// is implemented.
constexpr bool Implements(const Component& c, ListRole role) {
  return (c.frameCallbacks() >> static_cast<int>(role)) & 1u;
}
// OnFirstFrame runs once before the first frame callback, so it is listed for those too.
constexpr std::uint8_t kNeedsStart =
    (1u << static_cast<int>(ListRole::FirstFrame)) | (1u << static_cast<int>(ListRole::FixedStep)) |
    (1u << static_cast<int>(ListRole::Frame)) | (1u << static_cast<int>(ListRole::LateFrame));
}  // namespace

ComponentList& Engine::List(ListRole role, const Component& c) {
  if (role == ListRole::Kind) return kindLists_[static_cast<int>(c.kind())];
  // The first four roles index the array by their enum value, so their order must match that of
  // frameLists_.
  return frameLists_[static_cast<int>(role)];
}

void Engine::ListComponent(Component& c) {
  if (!c.started_ && (c.frameCallbacks() & kNeedsStart)) List(ListRole::FirstFrame, c).Add(c);
  for (ListRole role : {ListRole::FixedStep, ListRole::Frame, ListRole::LateFrame})
    if (Implements(c, role)) List(role, c).Add(c);
  if (c.kind() != ComponentKind::Other) List(ListRole::Kind, c).Add(c);
}

void Engine::UnlistComponent(Component& c) {
  // A negative slot means no place in that list. Remove leaves the slot set, so a component that
  // returns before the list is compacted gets its old place back.
  for (int role = 0; role < kListRoleCount; ++role)
    if (c.listSlots_[role] >= 0) List(static_cast<ListRole>(role), c).Remove(c);
}

void Engine::ForgetComponent(Component& c) {
  for (int role = 0; role < kListRoleCount; ++role)
    if (c.listSlots_[role] >= 0) List(static_cast<ListRole>(role), c).Forget(c);
}

const std::vector<Component*>& Engine::Listed(ComponentKind kind) {
  return kindLists_[static_cast<int>(kind)].Snapshot();
}

std::vector<std::size_t> Engine::TreeOrder(const Entity& object) const {
  // Built from the object upwards and reversed at the end. Child 1 of root 2 in scene 0 pushes 1,
  // 2, 0 and yields {0, 2, 1}. A parent's key is a prefix of its child's, so the parent compares
  // less.
  std::vector<std::size_t> key;
  const Entity* o = &object;
  for (; o->parent(); o = o->parent()) {
    auto& siblings = o->parent()->children();
    for (std::size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == o) key.push_back(i);
  }
  const std::vector<Scene*> scenes = loadedScenes();
  for (std::size_t s = 0; s < scenes.size(); ++s) {
    if (o->scene() != scenes[s]) continue;
    auto& roots = scenes[s]->roots();
    for (std::size_t i = 0; i < roots.size(); ++i)
      if (roots[i].get() == o) key.push_back(i);
    key.push_back(s);
    break;
  }
  std::reverse(key.begin(), key.end());
  return key;
}

// ---- the frame ----

void Engine::RunStarts() {
  ComponentList& starts = frameLists_[static_cast<int>(ListRole::FirstFrame)];
  starts.ForEach([&](Component* c) {
    if (c->started_ || !c->created_ || !c->activeAndEnabled()) return;
    // Taken off the list and marked before the callback, so OnFirstFrame cannot run twice. A
    // component skipped above stays listed for a later frame.
    starts.Remove(*c);
    c->started_ = true;
    c->OnFirstFrame();
  });
}

void Engine::RunFixedSteps() {
  time_.fixedAccumulator += time_.delta;
  const double step = time_.fixedDelta;
  // Runs as many whole steps as the saved time holds: 0.05 s at a step of 0.02 s gives two steps
  // and leaves 0.01 s for the next frame. The small margin keeps rounding from delaying a step
  // that is due.
  while (time_.fixedAccumulator + 1e-7 >= step) {
    time_.fixedAccumulator -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    frameLists_[static_cast<int>(ListRole::FixedStep)].ForEach([](Component* c) {
      if (c->started_ && c->activeAndEnabled()) c->OnFixedStep();
    });
    physics_->Step(static_cast<float>(step));
    time_.inFixedStep = false;
    // Contacts go out after the flag is cleared, so their handlers do not count as being in a
    // fixed step.
    physics_->DispatchContacts();
  }
}

void Engine::RunUpdates(bool late) {
  frameLists_[static_cast<int>(late ? ListRole::LateFrame : ListRole::Frame)].ForEach(
      [late](Component* c) {
        // A component activated during OnFrame may already be in the late list; started_ holds it
        // back until its OnFirstFrame has run.
        if (c->started_ && c->activeAndEnabled()) late ? c->OnLateFrame() : c->OnFrame();
      });
}

void Engine::EndOfFrame() {
  // Destroys go before loads because UnloadNow gives no OnDestroyed to components already queued;
  // they must get it here.
  ProcessDestroys();
  ProcessLoads();
  runners_.remove_if([](const Runner& r) { return r.dead && !r.running; });
}

void Engine::Tick(float dt) {
  // The negated test also catches NaN, which fails every comparison. Such a frame still runs, with
  // no time passing.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  // Raised before any phase, since sequences compare their starting frame with it. One started
  // between ticks carries the old number and is stepped again in this tick.
  ++time_.frame;
  time_.unscaledDelta = dt;
  // The cap applies before the scale and only to game time; the unscaled clocks get the full dt.
  // At scale 0 delta is 0, so no time builds up for fixed steps.
  time_.delta = std::min(dt, GameClock::kLongestFrameSeconds) * time_.scale;
  time_.time += time_.delta;
  time_.unscaledTime += dt;
  time_.realtime += dt;

  MainThread::RunPending();
  RunStarts();
  RunFixedSteps();
  RunUpdates(false);
  RunSequences();
  RunUpdates(true);
  EndOfFrame();
  Input::EndFrame();
}

void Engine::SendApplicationPause(bool paused) {
  for (Component* c : LiveComponents(true)) c->OnAppPause(paused);
  applicationPaused.Invoke(paused);
}
void Engine::SendApplicationFocus(bool focused) {
  for (Component* c : LiveComponents(true)) c->OnAppFocus(focused);
  applicationFocused.Invoke(focused);
}
void Engine::SendApplicationQuit() {
  for (Component* c : LiveComponents(true)) c->OnAppQuit();
  applicationQuitting.Invoke();
}

}  // namespace engine

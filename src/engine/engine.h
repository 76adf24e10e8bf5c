#pragma once
// The frame loop and the state behind the static facades (GameClock, Scenes, Input,
// ...). One Engine exists at a time; tests make a fresh one per case.
//
// Frame order: main-thread work and input, OnFirstFrame of new components, fixed steps
// (OnFixedStep, physics, contacts), OnFrame, sequences, OnLateFrame, end of frame
// (destroys, then scene loads). Rendering happens outside, between frames.
#include <array>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component_list.h"
#include "engine/event.h"
#include "engine/main_thread.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sequence.h"

namespace engine {

class Component;
class Entity;
class PhysicsServer;
class PhysicsWorld;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& instance();
  static bool exists();

  // Advances one frame of `dt` seconds of real time.
  void Tick(float dt);
  // Loads the scene of build index 0 at once (the program's start).
  void Boot(int buildIndex = 0);

  // Application events to every live component.
  // Pause, focus and quit reach every live component, then the listeners below: the
  // game's own subsystems that are not components (the profile store writes itself on
  // pause, focus loss and quit). The window and the runner send them.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  Event<bool> applicationPaused;
  Event<bool> applicationFocused;
  Event<> applicationQuitting;

  // Null: the null backend. Components already in the world move over to the new one.
  void SetPhysicsBackend(std::unique_ptr<PhysicsServer> backend);
  PhysicsServer& physics();
  PhysicsWorld& physicsWorld() { return *physics_; }

  // Every root of every loaded scene, scene by scene.
  std::vector<Entity*> AllRoots() const;

  // The active and enabled components of a built-in kind (cameras, mesh renderers,
  // canvases, ...), in the order they became so; what the renderers draw from. The
  // reference is valid until the next call for the same kind.
  const std::vector<Component*>& Listed(ComponentKind kind);
  template <class T>
  std::vector<T*> ListedOf() {
    std::vector<T*> out;
    for (Component* c : Listed(T::kKind)) out.push_back(static_cast<T*>(c));
    return out;
  }
  // Where an object stands in the drawing and search order of the loaded scenes: the
  // scene's place, then the sibling index of each object from the root down. Objects
  // earlier in that order compare less.
  std::vector<std::size_t> TreeOrder(const Entity& object) const;
  // The listed T that `accept` takes and that comes first in TreeOrder (what a search
  // from the roots finds first), or null.
  template <class T, class Accept>
  T* FirstListed(Accept&& accept) {
    T* best = nullptr;
    std::vector<std::size_t> bestKey;
    for (Component* c : Listed(T::kKind)) {
      auto* t = static_cast<T*>(c);
      if (!accept(*t)) continue;
      if (!best) {
        best = t;
        continue;
      }
      if (bestKey.empty()) bestKey = TreeOrder(best->entity());
      std::vector<std::size_t> key = TreeOrder(t->entity());
      if (key < bestKey) best = t, bestKey = std::move(key);
    }
    return best;
  }

  // ---- used by the facades and the object model ----
  struct TimeState {
    float delta = 0, unscaledDelta = 0, fixedDelta = 0.02f, scale = 1;
    double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0, fixedAccumulator = 0;
    int frame = 0;
    bool inFixedStep = false;
  };
  TimeState& time() { return time_; }

  void QueueDestroy(Entity* object);
  void QueueDestroy(Component* component);
  void MoveToKeepAlive(Entity* root);
  // The scene of the objects kept across loads, made on first use.
  Scene& KeepAliveScene();
  void StartSequence(Component* owner, Sequence sequence);
  void StopSequences(Component* owner);
  // Keep the lists in step with OnActivated, OnDeactivated and the destructor.
  void ListComponent(Component& c);
  void UnlistComponent(Component& c);
  void ForgetComponent(Component& c);

  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  std::shared_ptr<SceneLoad> RequestLoad(int buildIndex, const std::string& name, LoadMode mode);
  void RequestUnload(const std::string& name);
  Scene* activeScene() const { return active_; }
  std::vector<Scene*> loadedScenes() const;

 private:
  struct SceneEntry {
    int buildIndex;
    std::string name;
    SceneBuilder builder;
  };
  // Names the scene as it was asked for: registering scenes while a load is held may
  // move the registry's entries.
  struct PendingLoad {
    int buildIndex;
    std::string name;
    LoadMode mode;
    std::shared_ptr<SceneLoad> op;
  };
  struct Runner {
    Component* owner;
    Sequence::handle_type root;
    int startedFrame;
    bool dead = false;
    bool running = false;  // inside resume: its frames may not be destroyed yet
  };

  const SceneEntry* FindScene(int buildIndex, const std::string& name) const;
  void RunStarts();
  void RunFixedSteps();
  void RunUpdates(bool late);
  void RunSequences();
  void StepRunner(Runner& runner);
  void FinishRunner(Runner& runner);
  void EndOfFrame();
  void ProcessDestroys();
  void ProcessLoads();
  // A copy of the entry: the callbacks of the scenes it unloads, and its own builder, may
  // register scenes.
  void Activate(SceneEntry entry, LoadMode mode);
  void UnloadNow(Scene* scene);
  std::vector<Component*> LiveComponents(bool includeDisabled = false) const;

  ComponentList& List(ListRole role, const Component& c);

  TimeState time_;
  std::array<ComponentList, 4> frameLists_{
      ComponentList(ListRole::FirstFrame), ComponentList(ListRole::FixedStep),
      ComponentList(ListRole::Frame), ComponentList(ListRole::LateFrame)};
  std::array<ComponentList, kComponentKindCount> kindLists_;
  std::vector<SceneEntry> registry_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded, in load order
  std::unique_ptr<Scene> keepAlive_;
  Scene* active_ = nullptr;
  std::vector<PendingLoad> loads_;
  std::vector<std::string> unloads_;
  std::vector<Handle<Entity>> destroyObjects_;
  std::vector<Handle<Component>> destroyComponents_;
  std::list<Runner> runners_;
  std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace engine

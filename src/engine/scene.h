#pragma once
// Scenes by build index (0 boot, 1 garage, 2 game) and additive scenes by name.
// A scene is made by its builder, which fills the Scene with root objects; the objects
// come to life after the builder returns. A builder that throws stops the program, with
// the scene and the reason in the log: a scene built wrong must not run. Loads take
// effect at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Entity;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }

  Entity& CreateRoot(std::string name);
  // Takes ownership of a detached hierarchy as the last root.
  Entity& AddRoot(std::unique_ptr<Entity> root);
  const std::vector<std::unique_ptr<Entity>>& roots() const { return roots_; }

 private:
  friend class Entity;
  friend class Engine;
  friend class Transform;
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<Entity>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

enum class LoadMode { Single, Additive };

// An asynchronous load. Held back (activateWhenLoaded false) it stops at 0.9.
class SceneLoad {
 public:
  float progress() const { return progress_; }
  bool done() const { return done_; }
  bool activateWhenLoaded = true;

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
};

class Scenes {
 public:
  static void Register(int buildIndex, std::string name, SceneBuilder builder);
  // Scenes loaded only by name (additively), such as "TrafficSystem".
  static void Register(std::string name, SceneBuilder builder);

  static void Load(int buildIndex);
  static void Load(const std::string& name, LoadMode mode = LoadMode::Single);
  static std::shared_ptr<SceneLoad> LoadInBackground(int buildIndex);
  static std::shared_ptr<SceneLoad> LoadInBackground(const std::string& name, LoadMode mode);
  static void Unload(const std::string& name);

  // The scene loaded last by a single load.
  static Scene* Active();
  // Loaded scenes in load order; the keep-alive scene of KeepAcrossSceneLoads comes last.
  static std::vector<Scene*> Loaded();
};

}  // namespace engine

#pragma once
// Scenes by build index (0 boot, 1 garage, 2 game) and additive scenes by name.
// A scene is made by its builder, which fills the Scene with root objects; the objects
// come to life after the builder returns. Loads take effect at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }

  GameObject& CreateRoot(std::string name);
  // Takes ownership of a detached hierarchy as the last root.
  GameObject& AddRoot(std::unique_ptr<GameObject> root);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class Transform;
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

enum class LoadSceneMode { Single, Additive };

// An asynchronous load. Held back (allowSceneActivation false) it stops at 0.9.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  static void Register(int buildIndex, std::string name, SceneBuilder builder);
  // Scenes loaded only by name (additively), such as "TrafficSystem".
  static void Register(std::string name, SceneBuilder builder);

  static void LoadScene(int buildIndex);
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode);
  static void UnloadScene(const std::string& name);

  // The scene loaded last by a single load.
  static Scene* GetActiveScene();
  // Loaded scenes in load order; the keep-alive scene of DontDestroyOnLoad comes last.
  static std::vector<Scene*> loadedScenes();
  static int sceneCountInBuildSettings();
};

}  // namespace engine

#include "engine/scene.h"

#include "engine/engine.h"
#include "engine/object.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
Scene::~Scene() = default;

GameObject& Scene::CreateRoot(std::string name) {
  return AddRoot(GameObject::Create(std::move(name)));
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> root) {
  GameObject& ref = *root;
  root->parent_ = nullptr;
  root->scene_ = this;
  roots_.push_back(std::move(root));
  ref.HierarchyChanged();
  if (loaded_) ref.GoLive(this);
  return ref;
}

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
  Engine::instance().RegisterScene(buildIndex, std::move(name), std::move(builder));
}
void SceneManager::Register(std::string name, SceneBuilder builder) {
  Engine::instance().RegisterScene(-1, std::move(name), std::move(builder));
}
void SceneManager::LoadScene(int buildIndex) {
  Engine::instance().RequestLoad(buildIndex, {}, LoadSceneMode::Single);
}
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  Engine::instance().RequestLoad(-1, name, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return Engine::instance().RequestLoad(buildIndex, {}, LoadSceneMode::Single);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
  return Engine::instance().RequestLoad(-1, name, mode);
}
void SceneManager::UnloadScene(const std::string& name) { Engine::instance().RequestUnload(name); }
Scene* SceneManager::GetActiveScene() { return Engine::instance().activeScene(); }
std::vector<Scene*> SceneManager::loadedScenes() { return Engine::instance().loadedScenes(); }
int SceneManager::sceneCountInBuildSettings() { return Engine::instance().registeredSceneCount(); }

}  // namespace engine

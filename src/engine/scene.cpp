/*
 * Keeps a scene's root entities and passes scene requests on to the engine. AddRoot takes
 * ownership of a root, ties it to the scene and brings it to life if the scene has already loaded.
 * The static functions hold no state: they hand the Engine instance either a build index with an
 * empty name, or -1 with a name.
 */
#include "engine/scene.h"

#include "engine/engine.h"
#include "engine/object.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
// Defined here because destroying roots_ needs the complete Entity type.
Scene::~Scene() = default;

Entity& Scene::CreateRoot(std::string name) { return AddRoot(Entity::Create(std::move(name))); }

Entity& Scene::AddRoot(std::unique_ptr<Entity> root) {
  // Taken first, since the move into roots_ leaves root null.
  Entity& ref = *root;
  root->parent_ = nullptr;
  root->scene_ = this;
  roots_.push_back(std::move(root));
  ref.HierarchyChanged();
  if (loaded_) ref.GoLive(this);
  return ref;
}

void Scenes::Register(int buildIndex, std::string name, SceneBuilder builder) {
  Engine::instance().RegisterScene(buildIndex, std::move(name), std::move(builder));
}
void Scenes::Register(std::string name, SceneBuilder builder) {
  Engine::instance().RegisterScene(-1, std::move(name), std::move(builder));
}
void Scenes::Load(int buildIndex) {
  Engine::instance().RequestLoad(buildIndex, {}, LoadMode::Single);
}
void Scenes::Load(const std::string& name, LoadMode mode) {
  Engine::instance().RequestLoad(-1, name, mode);
}
std::shared_ptr<SceneLoad> Scenes::LoadInBackground(int buildIndex) {
  return Engine::instance().RequestLoad(buildIndex, {}, LoadMode::Single);
}
std::shared_ptr<SceneLoad> Scenes::LoadInBackground(const std::string& name, LoadMode mode) {
  return Engine::instance().RequestLoad(-1, name, mode);
}
void Scenes::Unload(const std::string& name) { Engine::instance().RequestUnload(name); }
Scene* Scenes::Active() { return Engine::instance().activeScene(); }
std::vector<Scene*> Scenes::Loaded() { return Engine::instance().loadedScenes(); }

}  // namespace engine

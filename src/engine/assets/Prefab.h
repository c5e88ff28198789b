#pragma once
// Prefab: a loaded prefab file ("Prefab" asset kind, .json): a template hierarchy kept in
// its own dormant scene (it never updates, its components never wake). Copy it into the
// playing scene with Instantiate; copies are independent of the template.
//
//   auto coin = engine::AssetDatabase::Main().Load<engine::Prefab>("props/Coin");
//   engine::GameObject* c = coin->Instantiate(parent);   // "Coin(Clone)", awake and enabled
//
// Components name other prefabs with an AssetHandle<Prefab> field ("asset:props/Bullet").
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class GameObject;
class PrefabLoader;
class Scene;
class Transform;

class Prefab : public Asset {
public:
    Prefab();
    ~Prefab() override;

    // Builds a prefab from JSON; on bad content returns null with every error in *errors
    // (one per line, naming file, object path and field).
    static std::shared_ptr<Prefab> FromJson(const nlohmann::json& json, const std::string& file,
                                            std::string* errors = nullptr);
    // The same with a prepared loader (its file name and nested-prefab source).
    static std::shared_ptr<Prefab> FromJson(const nlohmann::json& json, PrefabLoader& loader,
                                            std::string* errors = nullptr);

    // The template's root object (in the prefab's dormant scene; do not modify it).
    GameObject* root() const { return _root; }
    // A copy under parent, in parent's scene (or the active scene when parent is null).
    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(Scene& scene, Transform* parent = nullptr) const;

private:
    std::unique_ptr<Scene> _scene;
    GameObject* _root = nullptr;
};

}  // namespace engine

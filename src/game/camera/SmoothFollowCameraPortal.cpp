// The portal view of SmoothFollowCamera: slots, shared world textures, sky pools and the
// rendering of the portal worlds before the main camera draws.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/camera/PortalLinks.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/presentation/LevelThemeManager.h"
#include "game/skins/CharacterSky.h"

namespace com::quivo::game {

namespace {

// Removes and returns a uniformly drawn element; the list must not be empty.
int DrawFrom(std::vector<int>& pool) {
    // The upper bound of Range is exclusive here, so a pool of four gives k from 0 to 3. The drawn
    // element leaves the pool, which keeps later draws from repeating it.
    const int k = engine::Random::Range(0, static_cast<int>(pool.size()));
    const int value = pool[k];
    pool.erase(pool.begin() + k);
    return value;
}

void RemoveValue(std::vector<int>& pool, int value) {
    pool.erase(std::remove(pool.begin(), pool.end(), value), pool.end());
}

}  // namespace

int SmoothFollowCamera::CurrentSkyId() const {
    LevelThemeManager* themes = LevelThemeManager::Instance();
    return themes ? themes->levelThemeSkyHDRCurrrent() : 1;
}

// Rebuilds the portal state for the level: zones register their surfaces first, then ball skins
// and skies are dealt to the slots found. worldIds, portalMaterials and ballIds run in parallel by
// slot, so they are cleared together; with no level they stay empty and RenderPortals does
// nothing.
void SmoothFollowCamera::PortalSetup() {
    worldMaterials.clear();
    worldIdsOrj.clear();
    worldIds.clear();
    ballIds.clear();
    portalMaterials.clear();
    gos.clear();
    PortalGameLink* link = gameLink();
    engine::GameObject* level = link ? link->level() : nullptr;
    if (!level) return;

    usePortal = false;
    // Zones are found by casting each component to PortalZone, and a zone that is a disabled
    // Behaviour is left out. One RegisterPortal call that returns true is enough to make this a
    // portal level.
    for (engine::Component* component : level->GetComponentsInChildren<engine::Component>(false)) {
        auto* zone = dynamic_cast<PortalZone*>(component);
        if (!zone) continue;
        if (auto* behaviour = dynamic_cast<engine::Behaviour*>(component); behaviour && !behaviour->enabled())
            continue;
        if (zone->RegisterPortal(*this)) usePortal = true;
    }
    // An earlier portal level may have left the main camera clearing depth only, so a level
    // without portals sets it back to the skybox.
    if (!usePortal) {
        if (cameraComponent) cameraComponent->clearFlags(engine::CameraClearFlags::Skybox);
        return;
    }

    // The index in this list is the sky id used by worldIds, so the order of allSkies matters.
    if (worldMaterials.empty()) {
        if (LevelThemeManager* themes = LevelThemeManager::Instance())
            for (CharacterSky* sky : themes->allSkies()) worldMaterials.push_back(sky->material);
    }
    // The sky camera paints the background; the main camera keeps its picture.
    if (cameraComponent) cameraComponent->clearFlags(engine::CameraClearFlags::Depth);

    // Each portal shows a ball skin the player is not using, no two the same while they last.
    std::vector<int> candidates;
    // With four skins and skin 1 in use, the candidates are 0, 2 and 3; a fourth slot finds the
    // list empty and falls back to skin 1.
    const int current = link->currentBallSkin();
    for (int i = 0; i < link->ballSkinCount(); ++i)
        if (i != current) candidates.push_back(i);
    for (std::size_t slot = 0; slot < worldIds.size(); ++slot)
        ballIds.push_back(candidates.empty() ? current : DrawFrom(candidates));

    // The authored ids must be copied before the loop below overwrites worldIds, because
    // PortalChangeSkybox looks worlds up by them. If world 3 in slot 0 draws sky 5, worldIdsOrj[0]
    // stays 3 and entering world 3 shows sky 5.
    worldIdsOrj = worldIds;

    // Portals to other worlds get skies other than the current one, alternating pools.
    std::vector<int> poolA{2, 3, 4, 5};
    std::vector<int> poolB{7, 8, 9, 10, 11};
    const int currentSky = CurrentSkyId();
    RemoveValue(poolA, currentSky);
    RemoveValue(poolB, currentSky);
    for (std::size_t i = 0; i < worldIds.size(); ++i) {
        if (worldIds[i] == currentSky) continue;
        // Slot parity picks the pool, and skipped slots count too. With sky 3 current, poolA holds
        // 2, 4 and 5; if slots 0, 2 and 4 all lead elsewhere they use it up, and slot 6 keeps its
        // authored id.
        std::vector<int>& pool = i % 2 == 0 ? poolA : poolB;
        if (pool.empty()) {
            engine::Log::Warning("SmoothFollowCamera: more portal worlds than skies to show; portal " +
                                 std::to_string(i) + " keeps sky " + std::to_string(worldIds[i]));
            continue;
        }
        worldIds[i] = DrawFrom(pool);
    }
}

// The first surface of a world creates the slot and its texture. A later surface of the same world
// takes over that texture and adds no slot.
void SmoothFollowCamera::PortalCameraActive(std::shared_ptr<engine::Material> mat, int worldId) {
    if (!mat) return;
    auto same = std::find(worldIds.begin(), worldIds.end(), worldId);
    if (same != worldIds.end()) {
        const auto slot = static_cast<std::size_t>(same - worldIds.begin());
        if (slot < portalMaterials.size() && portalMaterials[slot])
            mat->mainTexture(portalMaterials[slot]->mainTexture());
        return;
    }
    worldIds.push_back(worldId);
    const int w = cameraComponent ? cameraComponent->pixelWidth() : 1;
    const int h = cameraComponent ? cameraComponent->pixelHeight() : 1;
    mat->mainTexture(std::make_shared<engine::RenderTexture>(std::max(w, 1), std::max(h, 1), 0));
    portalMaterials.push_back(std::move(mat));
}

void SmoothFollowCamera::PortalCameraActiveCurrent(std::shared_ptr<engine::Material> mat) {
    PortalCameraActive(std::move(mat), CurrentSkyId());
}

void SmoothFollowCamera::PortalGo(engine::GameObject* go, std::shared_ptr<engine::Material> mat) {
    if (!go) return;
    // Registering an object again swaps its material instead of adding a second entry, so
    // RenderPortals sorts it once.
    for (auto& entry : gos) {
        if (entry.first.get() == go) {
            entry.second = std::move(mat);
            return;
        }
    }
    gos.emplace_back(go, std::move(mat));
}

// Takes the authored world id, or the current sky id to go back to the player's own ball and sky.
// An unknown world is logged and changes neither.
void SmoothFollowCamera::PortalChangeSkybox(int worldId) {
    const int currentSky = CurrentSkyId();
    PortalGameLink* link = gameLink();
    int skyId = currentSky;
    int ballId = link ? link->currentBallSkin() : -1;
    if (worldId != currentSky) {
        auto slot = std::find(worldIdsOrj.begin(), worldIdsOrj.end(), worldId);
        if (slot == worldIdsOrj.end()) {
            engine::Log::Error("SmoothFollowCamera: no portal leads to world " + std::to_string(worldId));
            return;
        }
        const auto i = static_cast<std::size_t>(slot - worldIdsOrj.begin());
        skyId = worldIds[i];
        if (i < ballIds.size()) ballId = ballIds[i];
    }
    if (link && ballId >= 0) link->ShowBallSkin(ballId);
    if (skyId >= 0 && skyId < static_cast<int>(worldMaterials.size()) && worldMaterials[skyId])
        engine::RenderSettings::skybox = worldMaterials[skyId];
}

void SmoothFollowCamera::PortalChangeSkyboxCurrent() { PortalChangeSkybox(CurrentSkyId()); }

void SmoothFollowCamera::RenderPortals() {
    if (worldIds.empty() || worldMaterials.empty() || !cameraComponent) return;
    for (engine::Camera* helper : {portalCamera.get(), skyCamera.get()}) {
        if (!helper) continue;
        // Copied on every call, because the main camera's field of view changes during play.
        helper->fieldOfView(cameraComponent->fieldOfView());
        helper->nearClipPlane(cameraComponent->nearClipPlane());
        helper->farClipPlane(cameraComponent->farClipPlane());
    }
    const std::shared_ptr<engine::Material> currentSky = engine::RenderSettings::skybox;

    if (portalCamera) {
        for (std::size_t i = 0; i < worldIds.size() && i < portalMaterials.size(); ++i) {
            const int id = worldIds[i];
            if (id >= 0 && id < static_cast<int>(worldMaterials.size()) && worldMaterials[id])
                engine::RenderSettings::skybox = worldMaterials[id];
            auto texture =
                std::dynamic_pointer_cast<engine::RenderTexture>(portalMaterials[i]->mainTexture());
            if (!texture) continue;
            portalCamera->targetTexture(texture);
            portalCamera->Render();
            engine::RenderTexture::active = nullptr;
            portalCamera->targetTexture(nullptr);
        }
    }

    // Nearer portal surfaces draw first.
    const engine::Vector3 eye = cameraComponent->transform()->position();
    std::vector<std::pair<float, engine::Material*>> order;
    for (const auto& [go, material] : gos)
        if (go && material)
            order.emplace_back(engine::Vector3::Distance(eye, go->transform()->position()), material.get());
    // Surfaces at distances 12, 5 and 30 get queues 1001, 1000 and 1002. The stable sort keeps
    // equal distances in registration order, so their queues do not swap between frames.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < order.size(); ++k) order[k].second->renderQueue(1000 + static_cast<int>(k));

    // The loop above borrowed the global skybox for the portal worlds. It must be put back before
    // the sky camera paints, or the background would show the last portal's sky and the next call
    // would take that for the current one.
    engine::RenderSettings::skybox = currentSky;
    if (skyCamera) skyCamera->Render();
}

}  // namespace com::quivo::game

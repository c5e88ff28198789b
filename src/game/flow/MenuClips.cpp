/*
 * Drives an Animation from outside, either by clip name or through the player's default clip. The
 * named calls stop the player before looking the clip up, so a failed lookup still leaves it
 * stopped. They share one set of reported names, while the default-clip calls keep no state.
 */
#include "game/flow/MenuClips.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace com::quivo::game {

bool MenuClips::Has(engine::Animation* player, const std::string& name) {
    if (player->GetClip(name)) return true;
    // insert reports true just for a name not yet in the set, so a second player lacking the same
    // clip adds no further warning.
    if (missing.insert(name).second)
        engine::Log::Warning("Menu clip " + name + " is missing on " + player->gameObject()->name());
    return false;
}

bool MenuClips::Play(engine::Animation* player, const std::string& name) {
    if (!player) return false;
    player->Stop();
    if (!Has(player, name)) return false;
    return player->Play(name);
}

bool MenuClips::Snap(engine::Animation* player, const std::string& name) {
    if (!player) return false;
    player->Stop();
    if (!Has(player, name)) return false;
    // Sampling at the clip's full length gives its last pose; Has has already shown that GetClip
    // finds the clip.
    player->SampleAt(name, player->GetClip(name)->length);
    player->Stop();
    return true;
}

void MenuClips::ResetToStart(engine::Animation* player) {
    if (!player || !player->clip) return;
    player->Stop();
    player->SampleAt(player->clip->name, 0.0f);
}

void MenuClips::PlayAppear(engine::Animation* player) {
    if (player && player->clip) player->Play(player->clip->name);
}

void MenuClips::JumpToEnd(engine::Animation* player) {
    if (player && player->clip) player->GoToEnd(player->clip->name);
}

}  // namespace com::quivo::game

/*
 * Supplies the trail side of the shared grid, with catalogue, worn index and price read from
 * CharacterManager. SetTrail does the showing: it activates one preview child and hands the
 * manager's current trail to GameManager. In a draw among several trails, MakeCurrent stores the
 * prize and the preview stays as it was until ShowPrize, since the hops have no display of their
 * own here.
 */
#include "game/skins/SkinTrailButtonContollerUI.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/presentation/SoundManager.h"
#include "game/skins/ButtonEnableDisable.h"
#include "game/skins/CharacterManager.h"
#include "game/skins/SkinButtonUI.h"

namespace com::quivo::game {

CIRRUS_REFLECT(SkinTrailButtonContollerUI) {
    t.Field("trailPrefab", &SkinTrailButtonContollerUI::trailPrefab)
        .Field("pageView", &SkinTrailButtonContollerUI::pageView)
        .Field("lockPanel", &SkinTrailButtonContollerUI::lockPanel)
        .Field("unlockRandomBtn", &SkinTrailButtonContollerUI::unlockRandomBtn)
        .Field("unlockRandomRewBtn", &SkinTrailButtonContollerUI::unlockRandomRewBtn)
        .Field("coinText", &SkinTrailButtonContollerUI::coinText)
        .Field("coinMin", &SkinTrailButtonContollerUI::coinMin)
        .Field("content", &SkinTrailButtonContollerUI::content)
        .Method("UnlockRandom", &SkinTrailButtonContollerUI::UnlockRandom)
        .Method("SetTrail", &SkinTrailButtonContollerUI::SetTrail);
}

namespace {
CharacterManager* Characters() { return CharacterManager::Instance(); }
}  // namespace

engine::GameObject* SkinTrailButtonContollerUI::Catalogue() {
    return Characters() ? Characters()->trailsPrefab.get() : nullptr;
}

int SkinTrailButtonContollerUI::CurrentIndex() {
    return Characters() ? Characters()->currentTrailIndex() : 0;
}

int SkinTrailButtonContollerUI::Price() { return Characters() ? Characters()->GetTrialPrize() : coinMin; }

void SkinTrailButtonContollerUI::SetTrail(int trailId) {
    if (engine::GameObject* previews = trailPrefab.get()) {
        engine::Transform* t = previews->transform();
        // An id outside the previews falls back to the first one, so one child is shown whenever
        // there are any.
        if (trailId < 0 || trailId >= t->childCount()) trailId = 0;
        for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(i == trailId);
    }
    // The argument only picks the preview; what GameManager gets is the manager's current trail,
    // whatever `trailId` says.
    if (GameManager* game = GameManager::Instance()) game->SetTrail(CharacterManager::currentTrail.get());
}

void SkinTrailButtonContollerUI::OnSetUp() { SetTrail(CurrentIndex()); }

void SkinTrailButtonContollerUI::OnRefresh(bool firstStart) {
    // Start has already called SetTrail through OnSetUp, so the first refresh skips it and only
    // later enables apply it again.
    if (!firstStart) SetTrail(CurrentIndex());
}

void SkinTrailButtonContollerUI::SetUpCell(SkinButtonUI& cell) {
    // The ball panel must be null: the cell's owner() looks at it first, and a tap would otherwise
    // go there.
    cell.Init(nullptr, this);
    if (engine::GameObject* icons = cell.skins.get())
        for (int i = 0; i < icons->transform()->childCount(); ++i)
            icons->transform()->GetChild(i)->gameObject()->SetActive(i == cell.id);
}

void SkinTrailButtonContollerUI::Choose(int id) {
    // The index is stored before SetTrail runs, because SetTrail passes on the manager's trail and
    // does not look up `id`.
    if (Characters()) Characters()->currentTrailIndex(id);
    SetTrail(id);
}

void SkinTrailButtonContollerUI::ChooseSingle(int id, bool paid) {
    Choose(id);
    // `paid` is false after a rewarded video, so this sound belongs to coin purchases;
    // UnlockRandom plays its own unlock sound afterwards in both cases.
    if (paid)
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlaySound(sound->unlock, false, true, 1.0f);
}

void SkinTrailButtonContollerUI::MakeCurrent(int id) {
    // Only the index is stored; calling SetTrail here would show the prize before the hops have
    // run.
    if (Characters()) Characters()->currentTrailIndex(id);
}

void SkinTrailButtonContollerUI::ShowPrize(int id) { SetTrail(id); }

}  // namespace com::quivo::game

#include "engine/ui/Canvas.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

CIRRUS_REFLECT(Canvas) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("dynamicPixelsPerUnit", &Canvas::dynamicPixelsPerUnit);
}

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
long long nextStamp = 0;

void CollectGraphics(const Transform* t, std::vector<Graphic*>& out, bool isRoot) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    // A nested canvas draws its own subtree.
    if (!isRoot && go->GetComponent<Canvas>() && go->GetComponent<Canvas>()->enabled()) return;
    for (auto* g : go->GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (Transform* child : t->children()) CollectGraphics(child, out, false);
}
}  // namespace

void Canvas::OnEnable() {
    RectTransform::MarkLayoutDirty();
    enableStamp = ++nextStamp;
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
    RectTransform::MarkLayoutDirty();
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::OnDestroy() { OnDisable(); }

void Canvas::OnValidate() { RectTransform::MarkLayoutDirty(); }

bool Canvas::settingsChanged() const { return !(settings() == laidOutWith); }

RectTransform* Canvas::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>(true);
}

float Canvas::pixelsPerUnit() const {
    if (!isRootCanvas()) {
        if (Canvas* root = transform()->parent()->gameObject()->GetComponentInParent<Canvas>(true))
            return root->pixelsPerUnit();
    }
    return renderMode == RenderMode::WorldSpace ? dynamicPixelsPerUnit : _scaleFactor;
}

void Canvas::UpdateLayout(int screenWidth, int screenHeight) {
    laidOutWith = settings();
    RectTransform* rt = rectTransform();
    if (isRootCanvas() && renderMode == RenderMode::ScreenSpaceOverlay) {
        const Vector2 screen{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
        _scaleFactor = CanvasScaleFactor(screen, referenceResolution, matchWidthOrHeight);
        Transform* t = transform();
        t->position({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
        t->rotation(Quaternion::identity());
        t->localScale({_scaleFactor, _scaleFactor, 1.0f});
        if (rt) {
            rt->_anchorMin = rt->_anchorMax = rt->_pivot = {0.5f, 0.5f};
            rt->_sizeDelta = {screen.x / _scaleFactor, screen.y / _scaleFactor};
        }
    } else if (!isRootCanvas()) {
        if (Canvas* root = transform()->parent()->gameObject()->GetComponentInParent<Canvas>(true))
            _scaleFactor = root->scaleFactor();
    }
    if (rt) rt->UpdateLayoutRecursive();
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    if (gameObject()->activeInHierarchy()) CollectGraphics(transform(), out, true);
    return out;
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        const bool aw = a->renderMode == RenderMode::WorldSpace, bw = b->renderMode == RenderMode::WorldSpace;
        if (aw != bw) return aw;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableStamp < b->enableStamp;
    });
    return out;
}

namespace {
struct LaidOut {
    std::uint64_t epoch = ~std::uint64_t{0};
    int width = -1, height = -1;
};
LaidOut lastPass;

void LayOutEveryCanvas(std::vector<Canvas*> canvases, int screenWidth, int screenHeight) {
    // Roots first so nested canvases see their parents placed.
    std::stable_partition(canvases.begin(), canvases.end(),
                          [](const Canvas* c) { return c->isRootCanvas(); });
    for (Canvas* c : canvases) c->UpdateLayout(screenWidth, screenHeight);
}

#ifndef NDEBUG
// Debug builds check every skipped pass: a full pass must move nothing. Something that
// moved was changed without RectTransform::MarkLayoutDirty() and would show stale on screen.
struct Placement {
    RectTransform* rect;
    Vector3 position;
    Vector2 sizeDelta;
    bool operator==(const Placement& o) const { return position == o.position && sizeDelta == o.sizeDelta; }
};

std::vector<Placement> Placements(const std::vector<Canvas*>& canvases) {
    std::vector<Placement> out;
    for (Canvas* c : canvases)
        for (RectTransform* rt : c->gameObject()->GetComponentsInChildren<RectTransform>(true))
            out.push_back({rt, rt->transform()->localPosition(), rt->_sizeDelta});
    return out;
}

void CheckSkippedPass(const std::vector<Canvas*>& canvases, int screenWidth, int screenHeight) {
    const auto before = Placements(canvases);
    LayOutEveryCanvas(canvases, screenWidth, screenHeight);
    const auto after = Placements(canvases);
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (!(before[i] == after[i])) {
            Log::Error("Interface layout was stale at '" + before[i].rect->gameObject()->name() +
                       "': its rectangle changed without RectTransform::MarkLayoutDirty()");
            return;
        }
}
#endif
}  // namespace

static bool NothingChangedSince(const LaidOut& pass, const std::vector<Canvas*>& canvases, int screenWidth,
                                int screenHeight) {
    if (pass.epoch != RectTransform::layoutEpoch() || pass.width != screenWidth ||
        pass.height != screenHeight)
        return false;
    for (Canvas* c : canvases)
        if (c->settingsChanged()) return false;
    return true;
}

void Canvas::UpdateAllLayouts(int screenWidth, int screenHeight) {
    // One list serves the check and the pass: building it sorts every canvas.
    auto canvases = ActiveCanvases();
    if (NothingChangedSince(lastPass, canvases, screenWidth, screenHeight)) {
#ifndef NDEBUG
        CheckSkippedPass(canvases, screenWidth, screenHeight);
        lastPass.epoch = RectTransform::layoutEpoch();
#endif
        return;
    }
    LayOutEveryCanvas(std::move(canvases), screenWidth, screenHeight);
    // What the pass itself moved is laid out already.
    lastPass = {RectTransform::layoutEpoch(), screenWidth, screenHeight};
}

}  // namespace engine

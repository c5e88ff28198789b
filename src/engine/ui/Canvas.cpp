/*
 * Lays out canvases and lists what they draw. Enabled canvases sit in a shared registry;
 * UpdateAllLayouts takes them sorted, puts roots before nested ones, and gives each either a full
 * layout or an update of its marked rectangles only. UpdateLayout records the settings, epoch and
 * screen size it used, and needsFullLayout compares against that record. ActiveCanvases and
 * GraphicsInDrawOrder give the back-to-front order, which EventSystem walks in reverse for hit
 * tests.
 */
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
// Built on first use, so it does not depend on the order in which static objects are initialised.
// The pointers do not own their canvases: OnDisable and OnDestroy must take them out.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
long long nextStamp = 0;

// Walks depth first and adds an object's graphics before those of its children, so later entries
// lie on top. An inactive object cuts off its whole subtree, while a disabled graphic leaves out
// only itself.
void CollectGraphics(const Transform* t, std::vector<Graphic*>& out, bool isRoot) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    // A nested canvas draws its own subtree.
    if (!isRoot && go->GetComponent<Canvas>() && go->GetComponent<Canvas>()->enabled()) return;
    if (go->GetComponent<Graphic>())  // remembered per object: containers have none
        for (auto* g : go->GetComponents<Graphic>())
            if (g->enabled()) out.push_back(g);
    for (Transform* child : t->children()) CollectGraphics(child, out, false);
}
}  // namespace

void Canvas::OnEnable() {
    // A disabled canvas is left out of the passes, so its first pass after enabling lays out
    // everything.
    layoutShown = false;
    // Breaks ties in ActiveCanvases: among equals in sortingOrder, the canvas enabled last draws
    // on top, so enabling one again brings it forward.
    enableStamp = ++nextStamp;
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// Removing a canvas that is no longer registered does nothing, so this may follow an OnDisable.
void Canvas::OnDestroy() { OnDisable(); }

void Canvas::OnValidate() { layoutShown = false; }

// Covers only the fields that shape the layout; a new sortingOrder or dynamicPixelsPerUnit does
// not cause a full pass.
bool Canvas::settingsChanged() const { return !(settings() == laidOutWith); }

bool Canvas::needsFullLayout(int screenWidth, int screenHeight) const {
    return !layoutShown || settingsChanged() || laidOutEpoch != RectTransform::layoutEpoch() ||
           laidOutWidth != screenWidth || laidOutHeight != screenHeight;
}

RectTransform* Canvas::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

// The search starts at the parent, since starting at this object would find this canvas itself.
bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>(true);
}

// A nested canvas asks the one above it, and so on up to the root, whose render mode decides the
// answer.
float Canvas::pixelsPerUnit() const {
    if (!isRootCanvas()) {
        if (Canvas* root = transform()->parent()->gameObject()->GetComponentInParent<Canvas>(true))
            return root->pixelsPerUnit();
    }
    return renderMode == RenderMode::WorldSpace ? dynamicPixelsPerUnit : _scaleFactor;
}

void Canvas::UpdateLayout(int screenWidth, int screenHeight) {
    // Recorded before the work starts: if the layout epoch moved on during the layout, the record
    // would differ on the next pass and cause another full one.
    laidOutWith = settings();
    laidOutEpoch = RectTransform::layoutEpoch();
    laidOutWidth = screenWidth;
    laidOutHeight = screenHeight;
    layoutShown = true;
    RectTransform* rt = rectTransform();
    if (isRootCanvas() && renderMode == RenderMode::ScreenSpaceOverlay) {
        const Vector2 screen{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
        _scaleFactor = CanvasScaleFactor(screen, referenceResolution, matchWidthOrHeight);
        Transform* t = transform();
        t->position({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
        t->rotation(Quaternion::identity());
        t->localScale({_scaleFactor, _scaleFactor, 1.0f});
        if (rt) {
            // Anchors and pivot are centred to match the position set above, the middle of the
            // screen. The size is in canvas units: at scale 2, a 2160×3840 screen gives 1080×1920,
            // which localScale turns back into screen pixels.
            rt->_anchorMin = rt->_anchorMax = rt->_pivot = {0.5f, 0.5f};
            rt->_sizeDelta = {screen.x / _scaleFactor, screen.y / _scaleFactor};
        }
    } else if (!isRootCanvas()) {
        // Reads the scale the canvas above already holds, which is why LayOutCanvases handles
        // roots first.
        if (Canvas* root = transform()->parent()->gameObject()->GetComponentInParent<Canvas>(true))
            _scaleFactor = root->scaleFactor();
    }
    if (rt) rt->UpdateLayoutRecursive();
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    // CollectGraphics looks only at activeSelf from this object down, so inactive ancestors have
    // to be ruled out here.
    if (gameObject()->activeInHierarchy()) CollectGraphics(transform(), out, true);
    return out;
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        const bool aw = a->renderMode == RenderMode::WorldSpace, bw = b->renderMode == RenderMode::WorldSpace;
        // Render mode outranks sortingOrder: a world canvas at 10 still comes before a screen
        // canvas at 0.
        if (aw != bw) return aw;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableStamp < b->enableStamp;
    });
    return out;
}

namespace {
// Roots first so nested canvases see their parents placed; a nested canvas follows its
// root's scale, so it lays out fully when a root did.
void LayOutCanvases(std::vector<Canvas*> canvases, int screenWidth, int screenHeight, bool everything) {
    std::stable_partition(canvases.begin(), canvases.end(),
                          [](const Canvas* c) { return c->isRootCanvas(); });
    bool rootLaidOutFully = false;
    for (Canvas* c : canvases) {
        const bool root = c->isRootCanvas();
        // One flag serves all roots: once any root is laid out fully, every nested canvas is too,
        // even under another root. That may cost extra work but leaves none with an outdated
        // scale.
        if (everything || c->needsFullLayout(screenWidth, screenHeight) || (!root && rootLaidOutFully)) {
            c->UpdateLayout(screenWidth, screenHeight);
            rootLaidOutFully = rootLaidOutFully || root;
        } else if (RectTransform* rt = c->rectTransform()) {
            rt->UpdateMarkedLayout();
        }
    }
}

#ifndef NDEBUG
// Debug builds check every pass: a full pass after it must move nothing. Something that
// moved was changed without marking its RectTransform and would show stale on screen.
struct Placement {
    RectTransform* rect;
    Vector3 position;
    Vector2 sizeDelta;
    bool operator==(const Placement& o) const { return position == o.position && sizeDelta == o.sizeDelta; }
};

// CheckPass compares two of these lists by index, so both must be built from the same canvases in
// the same order.
std::vector<Placement> Placements(const std::vector<Canvas*>& canvases) {
    std::vector<Placement> out;
    for (Canvas* c : canvases)
        for (RectTransform* rt : c->gameObject()->GetComponentsInChildren<RectTransform>(true))
            out.push_back({rt, rt->transform()->localPosition(), rt->_sizeDelta});
    return out;
}

// The full pass also puts a stale rectangle right, so a debug build may look correct while the log
// reports the problem. Only the first mismatch is logged.
void CheckPass(const std::vector<Canvas*>& canvases, int screenWidth, int screenHeight) {
    const auto before = Placements(canvases);
    LayOutCanvases(canvases, screenWidth, screenHeight, true);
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

void Canvas::UpdateAllLayouts(int screenWidth, int screenHeight) {
    // One list serves the pass and the check: building it sorts every canvas.
    auto canvases = ActiveCanvases();
#ifndef NDEBUG
    // Passes a copy, because LayOutCanvases reorders its list and CheckPass still needs this one.
    LayOutCanvases(canvases, screenWidth, screenHeight, false);
    CheckPass(canvases, screenWidth, screenHeight);
#else
    LayOutCanvases(std::move(canvases), screenWidth, screenHeight, false);
#endif
}

}  // namespace engine

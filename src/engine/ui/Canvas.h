#pragma once
// The root of a tree of interface objects. A screen canvas covers the screen: it is laid
// out from a 1080×1920 reference resolution and scaled to the real screen (its world space
// is screen pixels, origin at the lower left). A world canvas is a flat rectangle placed
// in the 3D world by its Transform (labels over ghost balls) and drawn through the main
// camera. Canvases draw in sortingOrder, world canvases first; inside a canvas, objects
// draw in hierarchy order (a parent before its children, a child before its next sibling),
// and pointer hits are tested in the reverse of that order.
#include <cstdint>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher draws later (on top) and is hit first. Default 0.
    int sortingOrder = 0;
    // Screen canvases: the layout resolution, and which side of it the scale follows
    // (0 width, 1 height, 0.5 a blend in log space).
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    // World canvases: screen pixels a glyph is rasterised at per canvas unit (sharper text).
    float dynamicPixelsPerUnit = 1.0f;

    // Screen pixels per canvas unit (screen canvases), set by the last layout.
    float scaleFactor() const { return _scaleFactor; }
    // Pixels per unit at which text on this canvas is rasterised.
    float pixelsPerUnit() const;
    RectTransform* rectTransform() const;

    // Places the canvas on a screen of this size (screen canvases) and lays out every
    // RectTransform under it.
    void UpdateLayout(int screenWidth, int screenHeight);
    // Whether the next pass must lay out all of this canvas (first shown, settings, screen
    // size, RectTransform::MarkAllLayoutsDirty) rather than only what was marked.
    bool needsFullLayout(int screenWidth, int screenHeight) const;

    // Graphics to draw, in draw order (active and enabled only).
    std::vector<Graphic*> GraphicsInDrawOrder() const;

    // Enabled canvases of every scene, sorted for drawing (world first, then sortingOrder,
    // then the order they were enabled in).
    static std::vector<Canvas*> ActiveCanvases();
    // Lays out what changed under every active canvas since the last pass (see
    // RectTransform::MarkLayoutDirty); a frame where nothing changed lays out nothing.
    static void UpdateAllLayouts(int screenWidth, int screenHeight);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Nested canvases follow their root's placement and only add a sorting order.
    bool isRootCanvas() const;

    void OnValidate() override;

    // The settings differ from those of the last layout (code wrote the fields directly).
    bool settingsChanged() const;

private:
    struct Settings {
        RenderMode renderMode;
        Vector2 referenceResolution;
        float matchWidthOrHeight;
        bool operator==(const Settings&) const = default;
    };
    Settings settings() const { return {renderMode, referenceResolution, matchWidthOrHeight}; }
    Settings laidOutWith{};
    std::uint64_t laidOutEpoch = 0;
    int laidOutWidth = -1, laidOutHeight = -1;
    bool layoutShown = false;  // cleared when enabled or a field changed
    float _scaleFactor = 1.0f;
    long long enableStamp = 0;
};

}  // namespace engine

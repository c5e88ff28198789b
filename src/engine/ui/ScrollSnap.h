#pragma once
// A horizontal paged view: the children of `content` are pages laid out in a row, one
// viewport wide each (plus panelSpacing), and the view always comes to rest with one page
// centred. A swipe past swipeThreshold of a page (or a flick) turns one page; a short drag
// springs back. With infinitelyScroll the row wraps: after the last page comes the first.
//
// The scroll state is `position`, in pages (2.5 = half-way between pages 2 and 3); the
// content's anchored position follows it. Game code that drives the row itself (a spinning
// chooser) turns `snapping` off and moves it with MoveContent, reading how far each page's
// centre is from the viewport's with PanelDistanceFromCenter.
#include "engine/core/Ref.h"
#include "engine/runtime/AuthoredEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RaiseDetached.h"

namespace engine {

class RectTransform;

class ScrollSnap : public Behaviour, public PointerHandler {
public:
    Ref<RectTransform> content;
    int startingPanel = 0;
    float snapSpeed = 10.0f;          // 1/s: the rate the view closes in on its target page
    bool infinitelyScroll = false;    // endless wrap
    float panelSpacing = 0.0f;        // units between pages
    bool fitPanelsToViewport = true;  // give every page the viewport's size
    float swipeThreshold = 0.15f;     // fraction of a page a release must have moved to turn it
    float flickSpeed = 2.0f;          // pages per second that turn a page whatever the distance
    bool snapping = true;             // off: the view stays where MoveContent puts it

    // Raised every frame the view moves toward a page other than the one at rest, with the
    // page nearest the centre; and once when it comes to rest, with the new current page.
    AuthoredEvent<int> onPanelChanging;
    AuthoredEvent<int> onPanelChanged;

    int panelCount() const;
    // The page at rest (or last at rest while moving).
    int currentPanel() const { return _currentPanel; }
    // Makes i the current and target page without moving (the view snaps to it).
    void currentPanel(int i);
    // The page the view is moving to.
    int targetPanel() const { return _targetPanel; }
    void targetPanel(int i) { GoToPanel(i); }
    // Moves to page i (wrapped when endless, clamped otherwise) at the snapping speed.
    void GoToPanel(int i);
    // Puts page i in the centre at once.
    void JumpToPanel(int i);
    void NextPanel() { GoToPanel(_targetPanel + 1); }
    void PreviousPanel() { GoToPanel(_targetPanel - 1); }

    float position() const { return _position; }
    // Moves the content by dx units (positive: to the right, so lower pages come in).
    void MoveContent(float dx);
    // Signed distance from the viewport's centre to page i's centre, units (endless: the
    // nearest copy of the page).
    float PanelDistanceFromCenter(int i) const;
    int NearestPanel() const;
    // One page's step: viewport width plus spacing, units.
    float pageWidth() const;
    float viewportWidth() const;
    bool isDragging() const { return dragging; }

    void RaisePanelChanging() { RaiseDetached(onPanelChanging, NearestPanel()); }
    void RaisePanelChanged() { RaiseDetached(onPanelChanged, _currentPanel); }

    // One frame of snapping (Update runs it with the real frame time).
    void Step(float dt);
    // Places the pages and the content for the current position.
    void ApplyLayout();

    void Start() override;
    void Update() override;

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    int Wrap(int i) const;
    float WrapPosition(float p) const;
    // Page i's coordinate in pages, the copy nearest `position` when endless.
    float PanelCoordinate(int i) const;
    float ScreenToUnits(float pixels) const;

    int _currentPanel = 0;
    int _targetPanel = 0;
    float _position = 0.0f;
    bool dragging = false;
    bool moving = false;
    float dragStartPosition = 0.0f;
    float dragVelocity = 0.0f;  // pages per second, smoothed
};

}  // namespace engine

// GCC 12 flags a std::string concatenation inside the reflection of Ref fields (a known
// false positive of -Wrestrict); nothing here copies overlapping memory.
#pragma GCC diagnostic ignored "-Wrestrict"
#include "engine/ui/ScrollSnap.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RaiseDetached.h"
#include "engine/ui/RectTransform.h"

namespace engine {

CIRRUS_REFLECT(ScrollSnap) {
    t.Field("content", &ScrollSnap::content)
        .Field("startingPanel", &ScrollSnap::startingPanel)
        .Field("snapSpeed", &ScrollSnap::snapSpeed)
        .Field("infinitelyScroll", &ScrollSnap::infinitelyScroll)
        .Field("panelSpacing", &ScrollSnap::panelSpacing)
        .Field("fitPanelsToViewport", &ScrollSnap::fitPanelsToViewport)
        .Field("swipeThreshold", &ScrollSnap::swipeThreshold)
        .Field("flickSpeed", &ScrollSnap::flickSpeed)
        .Field("onPanelChanging", &ScrollSnap::onPanelChanging)
        .Field("onPanelChanged", &ScrollSnap::onPanelChanged)
        .Method("GoToPanel", &ScrollSnap::GoToPanel)
        .Method("JumpToPanel", &ScrollSnap::JumpToPanel)
        .Method("NextPanel", &ScrollSnap::NextPanel)
        .Method("PreviousPanel", &ScrollSnap::PreviousPanel);
}

// Each direct child of content counts as a panel, even one without a RectTransform, which
// ApplyLayout leaves unplaced.
int ScrollSnap::panelCount() const { return content ? content->transform()->childCount() : 0; }

float ScrollSnap::viewportWidth() const {
    const auto* rt = gameObject()->GetComponent<RectTransform>();
    return rt ? rt->rect().width : 0.0f;
}

// Distance between the centres of neighbouring panels, and so the factor between _position,
// counted in panels, and canvas units.
float ScrollSnap::pageWidth() const { return viewportWidth() + panelSpacing; }

int ScrollSnap::Wrap(int i) const {
    const int n = panelCount();
    if (n == 0) return 0;
    // The remainder of a negative number is negative in C++, hence the added n: with 5 panels, -1
    // becomes 4.
    if (infinitelyScroll) return ((i % n) + n) % n;
    return Mathf::Clamp(i, 0, n - 1);
}

float ScrollSnap::WrapPosition(float p) const {
    const int n = panelCount();
    if (n == 0) return 0.0f;
    if (infinitelyScroll) return Mathf::Repeat(p, static_cast<float>(n));
    return Mathf::Clamp(p, 0.0f, static_cast<float>(n - 1));
}

// In an endless view a panel has a copy every n positions, and this picks the one nearest to
// _position. With 5 panels and _position 4.6, panel 0 is at 5, so it shows to the right of panel
// 4.
float ScrollSnap::PanelCoordinate(int i) const {
    const int n = panelCount();
    if (!infinitelyScroll || n == 0) return static_cast<float>(i);
    const float k = std::round((_position - static_cast<float>(i)) / static_cast<float>(n));
    return static_cast<float>(i) + k * static_cast<float>(n);
}

float ScrollSnap::PanelDistanceFromCenter(int i) const {
    return (PanelCoordinate(Wrap(i)) - _position) * pageWidth();
}

int ScrollSnap::NearestPanel() const {
    const int n = panelCount();
    if (n == 0) return 0;
    return Wrap(static_cast<int>(std::lround(_position)));
}

void ScrollSnap::ApplyLayout() {
    if (!content) return;
    const auto* viewport = gameObject()->GetComponent<RectTransform>();
    const float step = pageWidth();
    Transform* ct = content->transform();
    content->anchorMin({0.5f, 0.5f});
    content->anchorMax({0.5f, 0.5f});
    content->pivot({0.5f, 0.5f});
    if (viewport) content->sizeDelta({viewport->rect().width, viewport->rect().height});
    // The content moves against the position while the pages sit at fixed multiples of the step.
    // With a step of 300 and _position 1.5 the content is at -450 and page 2 at 600, which puts
    // that page 150 right of the centre.
    content->anchoredPosition({-_position * step, content->anchoredPosition().y});
    for (int i = 0; i < ct->childCount(); ++i) {
        auto* page = ct->GetChild(i)->gameObject()->GetComponent<RectTransform>();
        if (!page) continue;
        if (fitPanelsToViewport && viewport) {
            page->anchorMin({0.5f, 0.5f});
            page->anchorMax({0.5f, 0.5f});
            page->pivot({0.5f, 0.5f});
            page->sizeDelta({viewport->rect().width, viewport->rect().height});
        }
        page->anchoredPosition(
            {PanelCoordinate(i) * step, fitPanelsToViewport ? 0.0f : page->anchoredPosition().y});
    }
}

// Setting both indices at once makes the glide silent: Step raises its events only while target
// and current panel differ.
void ScrollSnap::currentPanel(int i) {
    _currentPanel = _targetPanel = Wrap(i);
    moving = true;
}

// Changes the target alone; _currentPanel keeps its old value until Step arrives there.
void ScrollSnap::GoToPanel(int i) {
    if (panelCount() == 0) return;
    _targetPanel = Wrap(i);
    moving = true;
}

void ScrollSnap::JumpToPanel(int i) {
    if (panelCount() == 0) return;
    const int previous = _currentPanel;
    _currentPanel = _targetPanel = Wrap(i);
    _position = static_cast<float>(_currentPanel);
    moving = false;
    ApplyLayout();
    // Raised last, when the state is settled, because a listener may destroy this object and no
    // member may be touched afterwards.
    if (previous != _currentPanel) RaiseDetached(onPanelChanged, _currentPanel);
}

void ScrollSnap::MoveContent(float dx) {
    const float step = pageWidth();
    if (step <= 0) return;
    // Dragging the content right goes back towards earlier panels: 150 units at a step of 300
    // lower the position by 0.5. Wrapping then stops a finite view at its first and last panel.
    _position = WrapPosition(_position - dx / step);
    ApplyLayout();
}

void ScrollSnap::Start() {
    // The first page is where the view starts, not a change: no event.
    _currentPanel = _targetPanel = Wrap(startingPanel);
    _position = static_cast<float>(_currentPanel);
    moving = false;
    ApplyLayout();
}

void ScrollSnap::Update() { Step(Time::unscaledDeltaTime()); }

void ScrollSnap::Step(float dt) {
    if (panelCount() == 0) return;
    if (!snapping || dragging || !moving) {
        // The layout is applied even at rest, so the pages follow a viewport that changes size.
        ApplyLayout();
        return;
    }
    // The nearest copy of the target, so an endless view takes the short way round: from 4 to
    // panel 0 of 5 the goal is 5.
    const float goal = PanelCoordinate(_targetPanel);
    const float step = pageWidth();
    // An exponential approach, which makes the glide independent of the frame rate: two steps of
    // half the time cover as much as one. A snapSpeed of 10 over 0.1 s covers about 63% of the
    // way.
    const float k = 1.0f - std::exp(-snapSpeed * dt);
    float p = _position + (goal - _position) * k;
    // The approach would never quite arrive, so it ends within half a unit of the goal. A step of
    // zero or less ends it too, as there is no distance to travel.
    if (std::fabs(goal - p) * step < 0.5f || step <= 0) {
        _position = WrapPosition(goal);
        moving = false;
        ApplyLayout();
        const bool changed = _currentPanel != _targetPanel;
        _currentPanel = _targetPanel;
        if (changed) RaiseDetached(onPanelChanged, _currentPanel);
        return;
    }
    _position = WrapPosition(p);
    ApplyLayout();
    // Goes out on each gliding step with the panel now nearest the centre, so the same index can
    // come several times in a row.
    if (_targetPanel != _currentPanel) RaiseDetached(onPanelChanging, NearestPanel());
}

float ScrollSnap::ScreenToUnits(float pixels) const {
    const Transform* t = transform();
    // Undoes the canvas scale: at a scale of 2, a drag of 100 pixels moves the content 50 units.
    const Vector3 v = t->InverseTransformVector({pixels, 0, 0});
    return v.x;
}

void ScrollSnap::OnBeginDrag(const PointerEventData&) {
    // Step leaves the position alone while this is set, so a glide does not pull against the
    // finger.
    dragging = true;
    dragStartPosition = _position;
    dragVelocity = 0.0f;
}

void ScrollSnap::OnDrag(const PointerEventData& e) {
    const float before = _position;
    MoveContent(ScreenToUnits(e.delta.x));
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        float moved = _position - before;
        const float n = static_cast<float>(panelCount());
        // Going from 0.1 to 4.9 with 5 panels looks like 4.8 forwards; taking off one full turn
        // gives the real -0.2.
        if (infinitelyScroll && n > 0) moved -= n * std::round(moved / n);  // across the wrap
        // Panels per second, averaged half and half with the previous value so that one uneven
        // event does not decide the flick.
        dragVelocity = Mathf::Lerp(dragVelocity, moved / dt, 0.5f);
    }
}

void ScrollSnap::OnEndDrag(const PointerEventData&) {
    dragging = false;
    const int n = panelCount();
    if (n == 0) return;
    float moved = _position - dragStartPosition;
    if (infinitelyScroll) moved -= static_cast<float>(n) * std::round(moved / static_cast<float>(n));
    int target = NearestPanel();
    // From half a panel on, the nearest panel is already the one dragged to. Below that, a drag
    // from 2 to 2.2 with a threshold of 0.1 goes on to 3, where the nearest would fall back to 2.
    if (std::fabs(moved) < 0.5f &&
        (std::fabs(moved) > swipeThreshold || std::fabs(dragVelocity) > flickSpeed)) {
        // A short swipe or a flick turns one page in the swipe's direction.
        const float dir = std::fabs(dragVelocity) > flickSpeed ? dragVelocity : moved;
        // May step past either end; GoToPanel wraps or clamps it.
        target = _currentPanel + (dir > 0 ? 1 : -1);
    }
    GoToPanel(target);
}

}  // namespace engine

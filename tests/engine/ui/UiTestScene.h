#pragma once
// A headless scene with one screen canvas, helpers to add laid-out rectangles and to play
// pointer presses through the engine's input into the interface.
#include <string>

#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

struct UiTestScene {
    Scene scene{"UiTest"};
    int width, height;
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;

    explicit UiTestScene(int w = 1080, int h = 1920) : width(w), height(h) {
        Input::SetScreenSize(w, h);
        EventSystem::current().Reset();
        root = scene.CreateGameObject("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        Layout();
    }
    ~UiTestScene() { EventSystem::current().Reset(); }

    void Resize(int w, int h) {
        width = w;
        height = h;
        Input::SetScreenSize(w, h);
        Layout();
    }
    void Layout() { Canvas::UpdateAllLayouts(width, height); }

    GameObject* Add(GameObject* parent, const std::string& name, const RectLayoutInput& l) {
        GameObject* go = scene.CreateGameObject(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->_anchorMin = l.anchorMin;
        rt->_anchorMax = l.anchorMax;
        rt->_pivot = l.pivot;
        rt->_anchoredPosition = l.anchoredPosition;
        rt->_sizeDelta = l.sizeDelta;
        return go;
    }
    // A centred rectangle of the given size at an offset from the parent's centre.
    GameObject* AddBox(GameObject* parent, const std::string& name, Vector2 size, Vector2 offset = {}) {
        return Add(parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size});
    }
    Image* AddImage(GameObject* parent, const std::string& name, Vector2 size, Vector2 offset = {}) {
        return AddBox(parent, name, size, offset)->AddComponent<Image>();
    }

    // One frame of pointer events at screen pixels, then the interface's turn.
    void Frame(float dt = 1.0f / 60.0f) {
        Input::BeginFrame();
        EventSystem::current().Process(width, height, dt);
    }
    void Down(Vector2 p) {
        Input::Push({PointerEvent::Kind::Down, p});
        Frame();
    }
    void Move(Vector2 p) {
        Input::Push({PointerEvent::Kind::Move, p});
        Frame();
    }
    void Up(Vector2 p) {
        Input::Push({PointerEvent::Kind::Up, p});
        Frame();
    }
    void Tap(Vector2 p) {
        Input::Push({PointerEvent::Kind::Down, p});
        Input::Push({PointerEvent::Kind::Up, p});
        Frame();
    }
    // Screen pixel of a canvas point given in reference units from the screen centre.
    Vector2 Screen(Vector2 unitsFromCentre) const {
        const float s = canvas->scaleFactor();
        return {width * 0.5f + unitsFromCentre.x * s, height * 0.5f + unitsFromCentre.y * s};
    }
};

}  // namespace engine::test

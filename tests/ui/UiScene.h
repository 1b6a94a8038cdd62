#pragma once
#include <string>

#include <glm/glm.hpp>

#include "TestWorld.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// A canvas as large as the headless screen (540 × 960), so canvas units are pixels, with
// builders for the elements the interface tests need.
class UiScene : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        canvas = Create("Canvas")->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {540.0f, 960.0f};
    }

    engine::RectTransform* Element(const std::string& name, engine::Transform* parent = nullptr,
                                   glm::vec2 size = {100.0f, 100.0f}, glm::vec2 position = glm::vec2(0.0f),
                                   bool active = true) {
        auto* go = engine::GameObject::Create(name, parent ? parent : canvas->transform(), active);
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }
    // A group with a picture that catches the pointer, at a position from the canvas centre.
    engine::CanvasGroup* Group(const std::string& name, glm::vec2 position = glm::vec2(0.0f)) {
        auto* rect = Element(name, nullptr, {100.0f, 100.0f}, position);
        rect->gameObject()->AddComponent<engine::Image>();
        return rect->gameObject()->AddComponent<engine::CanvasGroup>();
    }
    engine::Text* TextElement(const std::string& name, engine::Transform* parent = nullptr, bool active = true) {
        return Element(name, parent, {200.0f, 50.0f}, glm::vec2(0.0f), active)
            ->gameObject()
            ->AddComponent<engine::Text>();
    }
    // Taps at a canvas position measured from the centre: down in one frame, up in the next.
    void Tap(glm::vec2 fromCentre, int finger = 0) {
        engine::Input::FingerDown(finger, {270.0f + fromCentre.x, 480.0f - fromCentre.y});
        Step();
        engine::Input::FingerUp(finger);
        Step();
    }

    engine::Canvas* canvas = nullptr;
};

#pragma once
#include <glm/glm.hpp>

#include "TestWorld.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A canvas whose reference resolution is the headless screen, so canvas units are pixels.
class UiFixture : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        canvasObject = Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {540.0f, 960.0f};
    }

    // An element with a rectangle: centred anchors unless given, at a position.
    engine::RectTransform* Element(const std::string& name, engine::Transform* parent, glm::vec2 size,
                                   glm::vec2 position = glm::vec2(0.0f)) {
        auto* rt = Create(name, parent ? parent : canvasObject->transform())->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    engine::Image* Picture(const std::string& name, engine::Transform* parent, glm::vec2 size,
                           glm::vec2 position = glm::vec2(0.0f)) {
        return Element(name, parent, size, position)->gameObject()->AddComponent<engine::Image>();
    }

    // Screen point (top-left origin, y down) of a canvas position measured from the bottom-left.
    static glm::vec2 Touch(glm::vec2 bottomUp) { return {bottomUp.x, 960.0f - bottomUp.y}; }

    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

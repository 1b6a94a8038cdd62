#pragma once
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"

/// A world plus materials that outlive every object and tween of the test.
class MaterialFixture : public TestWorld {
protected:
    /// A new material owned by the fixture.
    engine::Material* NewMaterial(const std::string& name, const std::string& shader = "Lit") {
        materials_.push_back(std::make_unique<engine::Material>(name, shader));
        return materials_.back().get();
    }
    /// An inactive object, so components can be set up before they wake.
    static engine::GameObject* CreateInactive(const std::string& name) {
        return engine::GameObject::Create(name, nullptr, false);
    }

private:
    std::vector<std::unique_ptr<engine::Material>> materials_;
};

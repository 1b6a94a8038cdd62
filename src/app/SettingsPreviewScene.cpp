/*
 * Both scenes start from the same camera and plain background, then open one piece of UI over it.
 */
#include "app/SettingsPreviewScene.h"

#include "engine/GameObject.h"
#include "engine/Scenes.h"
#include "engine/render/Camera.h"
#include "ui/FlashNotice.h"
#include "ui/SettingsPanel.h"

namespace app {
namespace {
// No geometry is needed: the camera's background colour alone fills the view behind the UI.
void Backdrop() {
    auto* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>()->backgroundColor = {0.93f, 0.94f, 0.96f, 1.0f};
}
}  // namespace

void RegisterSettingsPreviewScenes() {
    engine::Scenes::Register("SettingsPreview", [] {
        Backdrop();
        ui::SettingsPanel::Open();
    });
    engine::Scenes::Register("FlashNotePreview", [] {
        Backdrop();
        ui::FlashNotice::Show();
    });
}

}  // namespace app

/*
 * Keeps the button's interactable flag in step with song selection and starts the gameplay load on
 * a tap. Awake must fetch the blackboard before Start subscribes to it.
 */
#include "libraryui/PlayBtnUI.h"

#include "engine/ui/Button.h"
#include "library/Blackboard.h"
#include "library/SceneManager.h"

using namespace library;

namespace libraryui {

void PlayBtnUI::Awake() {
    _button = GetComponent<engine::Button>();
    _blackboard = Blackboard::GetInstance();
}

void PlayBtnUI::Start() {
    _selectedId = _blackboard->SelectedNewSong.Add([this](const Metadata&) { Activate(); });
    if (_blackboard->SelectedSongMeta().Equals(Metadata{})) Deactivate();
}

void PlayBtnUI::OnDestroy() {
    // The callback captures `this`, so it must not outlive the component.
    if (_blackboard) _blackboard->SelectedNewSong.Remove(_selectedId);
}

void PlayBtnUI::Activate() {
    if (_button) _button->interactable = true;
}

void PlayBtnUI::Deactivate() {
    if (_button) _button->interactable = false;
}

void PlayBtnUI::OnPointerClick() {
    // Switched off before the load is requested; a later selection switches it on again.
    Deactivate();
    if (SceneManager* scenes = SceneManager::Instance()) scenes->LoadGameplayAsync();
}

}  // namespace libraryui

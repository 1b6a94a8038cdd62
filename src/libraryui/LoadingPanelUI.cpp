/*
 * Shows or hides the panel by switching its whole game object.
 */
#include "libraryui/LoadingPanelUI.h"

#include "engine/GameObject.h"

namespace libraryui {

void LoadingPanelUI::Open() {
    gameObject()->SetActive(true);
}

void LoadingPanelUI::Close() {
    gameObject()->SetActive(false);
}

}  // namespace libraryui

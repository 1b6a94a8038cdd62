/*
 * Shows and hides the panel by switching its own object.
 */
#include "libraryui/LoadingPanelUI.h"

#include "engine/GameObject.h"

void LoadingPanelUI::Open() {
    gameObject()->SetActive(true);
}

void LoadingPanelUI::Close() {
    gameObject()->SetActive(false);
}

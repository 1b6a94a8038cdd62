#pragma once

namespace app {

/// Registers "SettingsPreview" (the settings panel open over a pale backdrop) and
/// "FlashNotePreview" (the first-launch flashing note), for screenshots and trying the panel.
void RegisterSettingsPreviewScenes();

}  // namespace app

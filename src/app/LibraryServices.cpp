#include "app/LibraryServices.h"

#include <memory>

#include "app/MusicFolderChoice.h"
#include "audio/SelectedSong.h"
#include "engine/GameObject.h"
#include "engine/Permissions.h"
#include "engine/World.h"
#include "library/Blackboard.h"
#include "library/BlackboardManager.h"
#include "library/PermissionManager.h"
#include "library/SceneManager.h"
#include "library/SongsScanner.h"
#include "libraryui/LibraryScreenParts.h"
#include "ui/QuestionPanel.h"
#include "ui/SettingsPanel.h"

using namespace library;
using namespace ui;

namespace app {

void SetUpLibraryServices(const Options& options, const PermissionFactory& permissions) {
    // The command line's folder, else the one the player picked at an earlier launch, else the
    // platform's.
    SongsScanner::SetRootPath(!options.musicDir.empty() ? options.musicDir : MusicFolderChoice::Remembered());
    engine::Permissions::SetService(permissions(SongsScanner::RootPath()));
    // Where the platform leaves the music-folder question to the game, it is asked in the
    // game's own look; closing it (the back key) refuses, as on a phone.
    PermissionManager::SetPlayerQuestion([](const std::string& folder, std::function<void(bool)> answer) {
        QuestionPanel::Show({"MusicFolderQuestion", "Read your music folder?",
                             "Kestrune lists the audio files of this\nfolder so that you can play them:", folder,
                             "Allow", "Don't allow", [answer] { answer(true); }, [answer] { answer(false); }});
    });
    // Reading refused at the first question can be allowed later in the settings; the songs
    // are then read at once. The settings also offer another folder.
    SettingsPanel::MusicFolderAccess access;
    access.refused = [] {
        auto* permissions = engine::World::Get().FindObjectOfType<PermissionManager>();
        return permissions && !permissions->StorageReadPermissionGranted();
    };
    access.allow = [] {
        auto* permissions = engine::World::Get().FindObjectOfType<PermissionManager>();
        if (permissions && permissions->AllowReadPermission()) libraryui::LibraryRescanUI::RequestRescan();
    };
    access.folder = [] { return SongsScanner::RootPath(); };
    access.choose = [] { MusicFolderChoice::Choose(); };
    SettingsPanel::SetMusicFolderAccess(std::move(access));
}

void CreateLibraryManagers() {
    engine::GameObject::Create("SceneManager")->AddComponent<SceneManager>();
    engine::GameObject::Create("BlackboardManager")->AddComponent<BlackboardManager>();
    engine::GameObject::Create("PermissionManager")->AddComponent<PermissionManager>();
}

void InstallSelectedSongProvider() {
    audio::SelectedSong::SetProvider([]() -> std::optional<std::string> {
        std::shared_ptr<Blackboard> blackboard = Blackboard::GetInstance();
        // A run started alone (--scene Tunnel) plays the song picked at the last launch.
        if (!blackboard->IsMusicSelected()) return Blackboard::RememberedSongPath();
        return blackboard->SelectedSongMeta().SongPath;
    });
}

}  // namespace app

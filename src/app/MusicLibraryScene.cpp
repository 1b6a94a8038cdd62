#include "app/MusicLibraryScene.h"

#include "ads/AddAdsManager.h"
#include "app/LibraryServices.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scenes.h"
#include "engine/World.h"
#include "library/Blackboard.h"
#include "library/PermissionManager.h"
#include "library/SceneManager.h"
#include "libraryui/LibraryScreenLayout.h"
#include "ui/FlashNotice.h"

using namespace library;

namespace app {
namespace {
// Shows the first launch's flashing note once the music-folder question has been answered and
// the songs are listed, so it never stands over the question or over the scan's progress.
class FlashNoticeAfterQuestion : public engine::Component {
public:
    void Update() override {
        auto* permissions = engine::World::Get().FindObjectOfType<PermissionManager>();
        if (permissions && !permissions->asked()) return;
        // The first refresh is over (songs listed, or none found).
        std::shared_ptr<Blackboard> board = Blackboard::GetInstance();
        if (board->refreshing() || !board->refreshed()) return;
        ui::FlashNotice::ShowOnce();
        engine::Destroy(gameObject());
    }
};
}  // namespace

void RegisterMusicLibraryScene() {
    engine::Scenes::Register(SceneManager::MusicLibraryScene, [] {
        // The managers come first: the screen subscribes to them when it wakes. On a later
        // visit the new copies give way to the ones that persist.
        CreateLibraryManagers();
        libraryui::LibraryScreenLayout::Build();
        // The bottom banner, in the strip the screen leaves free for it.
        ads::AddAdsManager();
        // On the very first launch: the background flashes with the music, and a setting tones
        // it down. Headless runs have no one to read it (and never wait for an answer).
        if (engine::Application::platform() != engine::RuntimePlatform::Headless)
            engine::GameObject::Create("FlashNotice")->AddComponent<FlashNoticeAfterQuestion>();
    });
}

}  // namespace app

#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "LibraryFixture.h"
#include "engine/Permissions.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessPermissions.h"
#include "library/Blackboard.h"
#include "library/BlackboardManager.h"
#include "library/MetadataDAL.h"
#include "library/PermissionManager.h"

/// Launches of the application's first scene: its managers on their own objects, as the app
/// builds them, each launch on a fresh world.
class Startup : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        engine::Resources::SetRoot(engine::Resources::Locate(""));
    }
    void TearDown() override {
        blackboard.reset();
        engine::Permissions::SetService(nullptr);
        LibraryTest::TearDown();
    }

    /// Starts the application with the given answer to the storage question and runs frames
    /// until Loaded or until the refresh has ended.
    void Launch(bool granted) {
        // The previous launch ends: its managers go, its library file lands.
        blackboard.reset();
        engine::World::Get().Clear();
        engine::TaskPool::WaitIdle();
        loaded = 0;
        engine::Permissions::SetService(std::make_shared<engine::headless::HeadlessPermissions>(granted));
        blackboard = library::Blackboard::GetInstance();
        updated = 0;
        blackboard->Loaded.Add([this] { ++loaded; });
        blackboard->Updated.Add([this] { ++updated; });
        Create("BlackboardManager")->AddComponent<library::BlackboardManager>();
        Create("PermissionManager")->AddComponent<library::PermissionManager>();
        bool started = false;
        ASSERT_TRUE(WaitFor([&] {
            started = started || blackboard->refreshing();
            return loaded > 0 || (started && !blackboard->refreshing());
        }));
        // Nothing more is raised afterwards, and the library file is written.
        Step(5);
        engine::TaskPool::WaitIdle();
    }
    std::vector<library::Metadata> Records() const {
        return blackboard->Metadatas.value_or(std::vector<library::Metadata>{});
    }
    std::vector<library::Metadata> Saved() const {
        return library::MetadataDAL::LoadMetadatas().value_or(std::vector<library::Metadata>{});
    }
    int SaveLines() const {
        int n = 0;
        for (auto& [level, text] : logs) n += level == engine::LogLevel::Info && text == "MetadataDAK: Saving metadata";
        return n;
    }
    std::string Song(const std::string& name, Clip kind = Clip::Mp3) {
        std::string path = music / name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        MakeSong(path, kind);
        return path;
    }

    std::shared_ptr<library::Blackboard> blackboard;
    int loaded = 0;
    int updated = 0;
};

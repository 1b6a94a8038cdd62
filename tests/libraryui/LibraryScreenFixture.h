#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "library/Blackboard.h"
#include "library/Metadata.h"
#include "library/SceneManager.h"
#include "libraryui/LibraryScreenLayout.h"
#include "libraryui/SelectMusicUIManager.h"

/// The song selection screen as the scene builds it, over a scene manager and the shared
/// library state, whose records the tests set by hand.
class LibraryScreenFixture : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        board = library::Blackboard::GetInstance();
        board->Clear();
        scenes = Create("SceneManager")->AddComponent<library::SceneManager>();
    }
    void TearDown() override {
        board->Clear();
        board.reset();
        TestWorld::TearDown();
    }

    static library::Metadata Record(const std::string& path, std::optional<std::string> album = std::nullopt,
                                    std::optional<std::string> cover = std::nullopt) {
        library::Metadata m;
        m.SongName = path.substr(path.find_last_of('/') + 1);
        m.SongPath = path;
        m.Album = std::move(album);
        m.CoverPath = std::move(cover);
        return m;
    }

    /// Builds the screen and runs its first frame.
    void Open() {
        screen = libraryui::LibraryScreenLayout::Build();
        Step();
    }

    /// The paths of the entries shown, in order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> paths;
        for (const auto& song : screen.screen->songs()) paths.push_back(song ? song->Path() : "(gone)");
        return paths;
    }

    libraryui::SongUI* Entry(size_t i) const { return screen.screen->songs().at(i).get(); }

    std::shared_ptr<library::Blackboard> board;
    library::SceneManager* scenes = nullptr;
    libraryui::LibraryScreen screen;
};

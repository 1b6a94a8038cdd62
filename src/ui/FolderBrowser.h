#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace ui {

/// The game's own folder browser, for platforms without a folder dialog: a panel over the
/// settings that lists the subfolders of a folder (hidden ones left out, by name, PageSize at a
/// time), "Up" to the folder above, "Use this folder" and "Cancel" (also the back key).
class FolderBrowser : public engine::Component {
public:
    /// Drawing order of its canvas (above the settings panel).
    static constexpr int kSortingOrder = 110;
    static constexpr std::size_t PageSize = 8;
    /// At most this many entries of one folder are looked at (a folder of a million files
    /// lists its first subfolders only).
    static constexpr std::size_t MaxEntriesRead = 20000;

    /// Opens the browser at `start` (the nearest existing folder above it, else "/"); `chosen`
    /// runs with the folder when the player uses one. Returns the browser (the one open already).
    static FolderBrowser* Open(const std::string& start, std::function<void(const std::string&)> chosen);
    static FolderBrowser* Current();

    /// The subfolders of `folder` that are shown (not hidden), sorted by name without regard to
    /// case; `more` tells whether the listing stopped at MaxEntriesRead.
    static std::vector<std::string> Subfolders(const std::string& folder, bool* more = nullptr);

    /// Goes into a folder, up to the folder above, to another page.
    void Enter(const std::string& folder);
    void Up();
    void Page(int delta);
    /// Hands the folder shown to `chosen` and closes; Cancel closes only.
    void Use();
    void Cancel();

    const std::string& folder() const { return _folder; }
    const std::vector<std::string>& subfolders() const { return _subfolders; }
    int page() const { return _page; }
    /// The buttons of the page shown, in order (for keyboard helpers and tests).
    const std::vector<engine::Button*>& folderButtons() const { return _buttons; }
    engine::Handle<engine::Button> upButton;
    engine::Handle<engine::Button> useButton;
    engine::Handle<engine::Button> cancelButton;

private:
    void Show();
    std::function<void(const std::string&)> _chosen;
    std::string _folder;
    std::vector<std::string> _subfolders;
    int _page = 0;
    engine::Transform* _card = nullptr;
    engine::Transform* _rows = nullptr;
    engine::Text* _path = nullptr;
    engine::Text* _pageText = nullptr;
    engine::Button* _previous = nullptr;
    engine::Button* _next = nullptr;
    std::vector<engine::Button*> _buttons;
    bool _closed = false;
};

}  // namespace ui

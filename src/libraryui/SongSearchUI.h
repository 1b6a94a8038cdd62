#pragma once
#include <string>

#include "engine/Component.h"
#include "libraryui/SongListView.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
namespace libraryui {

class SelectMusicUIManager;

/// The song list's search field: what is typed (keyboard or a phone's on-screen keyboard)
/// narrows the list while the list is the screen in front; Backspace takes the last character
/// off. The field shows the search, or a dim hint while it is empty, and its clear button shows
/// only while there is something to clear. A tap on the field asks for text input (a phone then
/// shows its keyboard).
class SongSearchField : public engine::Component {
public:
    /// The hint of the empty field.
    static constexpr const char* Hint = "Search titles, artists, albums";
    /// Longest search kept, in bytes.
    static constexpr size_t MaxLength = 200;

    engine::Text* text = nullptr;
    engine::GameObject* clearButton = nullptr;

    /// Empties the search.
    void Clear();
    /// Whether there is a search to clear.
    bool HasQuery() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    SelectMusicUIManager* Screen() const;
    void Show();
};

/// The order control: each tap lists by the next order: by title, by artist, by album.
class SongSortButton : public engine::Component {
public:
    engine::Text* label = nullptr;
    /// The label for an order ("By title", "By artist", "By album").
    static const char* LabelFor(SongSort sort);
    /// The order a tap switches to from `sort`.
    static SongSort Next(SongSort sort);

    void Start() override;
    void LateUpdate() override;
};

}  // namespace libraryui

#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "library/Metadata.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Texture;
}  // namespace engine

namespace library {
class Blackboard;
}  // namespace library

namespace libraryui {

/// The panel of the selected song beside the list in a wide window: its cover, large, then its
/// title, artist, album and best score, and the Play button at the foot. It follows the
/// selection (and the titles read later); with none it asks for one.
class SongDetailPanel : public engine::Component {
public:
    /// The text shown while no song is selected.
    static constexpr const char* NoSelection = "Pick a song";

    engine::Image* cover = nullptr;
    engine::Text* title = nullptr;
    engine::Text* artist = nullptr;
    engine::Text* album = nullptr;
    engine::Text* best = nullptr;
    /// Space around the cover and the texts, and the height the texts and the Play button take
    /// below the cover.
    float padding = 48.0f;
    float belowCover = 520.0f;

    /// Shows a record (the empty record: nothing selected).
    void Show(const library::Metadata& song);
    /// The path shown now ("" for none).
    const std::string& shownPath() const { return _path; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::shared_ptr<library::Blackboard> _board;
    std::uint64_t _selectedId = 0;
    std::uint64_t _updatedId = 0;
    std::string _path;
    std::string _coverFile;
    std::uint32_t _coverToken = 0;
    std::shared_ptr<engine::Texture> _placeholder;
    glm::vec2 _placedFor{-1.0f};
};

}  // namespace libraryui

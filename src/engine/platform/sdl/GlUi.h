#pragma once
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl/GlProfile.h"
#include "engine/ui/UiDrawList.h"

namespace engine::sdl {

class GlResources;
class SdlFont;

/// Draws the canvases: orthographic in screen pixels, alpha blended, in the order collected; each
/// text drawn from a texture of its string kept until it is unused for a while. Overlay draws go
/// over the frame; camera-canvas draws are depth-tested at their plane's depth among the scene.
class GlUi {
public:
    GlUi();
    ~GlUi();
    GlUi(const GlUi&) = delete;
    GlUi& operator=(const GlUi&) = delete;

    /// Builds the program and buffers and opens the font (its measures then serve UI layout);
    /// false with a reason when the program cannot be built. Without a font texts are skipped.
    bool Init(GlProfile profile, std::string& error);
    /// Once per frame, before any Draw: ages the text textures and drops those unused a while.
    void BeginFrame();
    /// Draws the list into a viewport of the given pixel size; returns the draw calls made.
    /// With the camera's projection, draws on a plane are depth-tested at its depth (the scene's
    /// depth buffer must still hold the scene); without it everything goes over the frame.
    int Draw(const std::vector<UiDraw>& draws, int width, int height, GlResources& resources,
             const glm::mat4* projection = nullptr);

private:
    struct TextTexture {
        unsigned id = 0;
        /// Size of the texture in pixels, and the font size it was rendered at.
        glm::vec2 pixels{0.0f};
        float renderedSize = 1.0f;
        /// Set when the texture holds the text in its colours over a halo `pad` pixels wide.
        bool outlined = false;
        float pad = 0.0f;
        long long lastUsed = 0;
        /// For a rendering of a scaled text: what it shows apart from its size.
        std::string identity;
    };
    const TextTexture& TextFor(const UiDraw& draw);
    void AppendText(const UiDraw& draw, const TextTexture& texture, std::vector<UiVertex>& out) const;
    void Submit(const std::vector<UiVertex>& vertices, unsigned texture);

    std::shared_ptr<SdlFont> font_;
    unsigned program_ = 0;
    int screenSize_ = -1;
    int mainTex_ = -1;
    int depth_ = -1;
    unsigned vao_ = 0;
    unsigned buffer_ = 0;
    unsigned white_ = 0;
    long long frame_ = 0;
    std::unordered_map<std::string, TextTexture> texts_;
    /// Sizes rendered of each scaled text, by what it shows apart from its size.
    std::unordered_map<std::string, std::set<int>> scaledSizes_;
    std::vector<UiVertex> scratch_;
};

}  // namespace engine::sdl

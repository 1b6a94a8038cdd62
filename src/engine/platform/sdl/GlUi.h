#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine::sdl {

class GlResources;
class SdlFont;

/// Draws the canvases over the scene: orthographic in screen pixels, alpha blended, in the order
/// collected; each text drawn from a texture of its string kept until it is unused for a while.
class GlUi {
public:
    GlUi();
    ~GlUi();
    GlUi(const GlUi&) = delete;
    GlUi& operator=(const GlUi&) = delete;

    /// Builds the program and buffers and opens the font (its measures then serve UI layout);
    /// false with a reason when the program cannot be built. Without a font texts are skipped.
    bool Init(std::string& error);
    /// Draws the list into a viewport of the given pixel size; returns the draw calls made.
    int Draw(const std::vector<UiDraw>& draws, int width, int height, GlResources& resources);

private:
    struct TextTexture {
        unsigned id = 0;
        glm::vec2 size{0.0f};
        long long lastUsed = 0;
    };
    const TextTexture& TextFor(const UiDraw& draw);
    void AppendText(const UiDraw& draw, const TextTexture& texture, std::vector<UiVertex>& out) const;
    void Submit(const std::vector<UiVertex>& vertices, unsigned texture);

    std::shared_ptr<SdlFont> font_;
    unsigned program_ = 0;
    int screenSize_ = -1;
    int mainTex_ = -1;
    unsigned vao_ = 0;
    unsigned buffer_ = 0;
    unsigned white_ = 0;
    long long frame_ = 0;
    std::unordered_map<std::string, TextTexture> texts_;
    std::vector<UiVertex> scratch_;
};

}  // namespace engine::sdl

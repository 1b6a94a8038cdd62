#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UiNode.h"

namespace engine {

class Image;
class RawImage;
class Texture;

/// A corner of a UI triangle: screen pixels (bottom-left origin), texture coordinates, colour.
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

/// One step of drawing the UI: triangles sharing a texture, or one text.
struct UiDraw {
    /// Texture of the triangles; none samples plain white.
    const Texture* texture = nullptr;
    /// 0 for a draw over the scene; otherwise the distance in front of the camera of the plane
    /// that it is drawn on, among the scene (its canvas's `planeDistance`, camera canvases).
    float planeDistance = 0.0f;
    std::vector<UiVertex> vertices;

    /// Set for a text draw (the triangles are then empty).
    bool isText = false;
    std::string text;
    /// Font size in screen pixels.
    float pixelSize = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    glm::vec4 color{1.0f};
    /// Halo round the glyphs: its colour and width in screen pixels (0: none).
    glm::vec3 outlineColor{1.0f};
    float outlinePixels = 0.0f;
    /// The text's rectangle and placement; `scale` is screen pixels per unit of the text's own
    /// rectangle (the canvas's scale times the element's own scale, so a text scaled up is
    /// drawn from glyphs of the size it is shown at).
    UiNode node;
    float scale = 1.0f;
    /// Set when the element's own scale (not only the canvas's) sizes the text, as in a scale
    /// animation: the renderer may then round the size to reuse a rendering from a nearby frame.
    bool scaled = false;

    /// Set when a RectMask2D clips the draw: only pixels inside `clip` (screen pixels, origin
    /// bottom-left) are drawn.
    bool clipped = false;
    UiRect clip;
};

/// Turning graphics into triangles, without any graphics API.
namespace UiMeshes {
/// The triangles of an image in the colour given (its tint times the groups' alpha): the whole
/// rectangle, or the part its fill selects.
void AppendImage(const Image& image, const UiNode& node, const glm::vec4& color, std::vector<UiVertex>& out);
/// The rectangle of a raw image with its texture window.
void AppendRawImage(const RawImage& image, const UiNode& node, const glm::vec4& color, std::vector<UiVertex>& out);
/// Thickness in screen pixels of the frame drawn around the focused button (and of its gap).
inline constexpr float kFocusFrameThickness = 3.0f;
/// Everything the canvases draw this frame in order, neighbouring triangles with the same
/// texture and plane joined into one draw; while focus is shown (a pad in use), a last draw of
/// four untextured bars frames the focused button.
std::vector<UiDraw> Collect();
/// Moves the draws that belong among the scene (planeDistance above 0) out of `draws`, in
/// order, leaving the overlay draws in theirs.
std::vector<UiDraw> TakeSceneDraws(std::vector<UiDraw>& draws);
}  // namespace UiMeshes

}  // namespace engine

#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

/// A screen-space UI root: its rectangle is the whole screen, measured in reference-resolution
/// units scaled to the window. Only a canvas without a canvas above it is a root; a nested one is
/// an ordinary element. The root ignores its own transform.
class Canvas : public Component {
public:
    /// Where a root canvas is drawn.
    enum class RenderMode {
        /// Over the whole scene (the default).
        ScreenSpaceOverlay,
        /// On a plane `planeDistance` in front of the main camera: scene objects nearer than the
        /// plane cover it, farther ones (a sky, a far background) lie behind it. Laid out exactly
        /// as an overlay canvas.
        ScreenSpaceCamera,
    };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Distance of a camera canvas's plane in front of the camera, in world units (above 0).
    float planeDistance = 100.0f;
    /// How the canvas scales with the screen.
    enum class ScaleMode {
        /// By the width ratio, the height ratio or a blend of the two (`matchWidthOrHeight`).
        MatchWidthOrHeight,
        /// By the smaller of the two ratios: the whole reference fits the screen whatever its
        /// shape, and the canvas is larger than the reference along the longer side.
        Expand,
    };

    /// Size the UI is designed for, in canvas units.
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    /// 0 scales by the width ratio, 1 by the height ratio; values between blend the two
    /// logarithmically.
    float matchWidthOrHeight = 0.0f;
    /// Roots draw in ascending order (later ones on top); equal orders keep creation order.
    int sortingOrder = 0;

    /// Screen pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    /// The canvas's size in canvas units for the current screen size.
    glm::vec2 size() const;
    /// True when no canvas lies above this one.
    bool isRootCanvas() const;

    void Awake() override;

    /// Runs the layout pass now (layout groups and fitters), as the end of every frame does.
    static void ForceUpdateCanvases();
};

}  // namespace engine

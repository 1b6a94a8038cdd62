#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl/GlShaders.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class Material;
struct DrawBatch;
struct RenderQueue;
}  // namespace engine

namespace engine::sdl {

class GlResources;
class GlUi;

/// What the last frame cost the GPU side.
struct FrameStats {
    int drawCalls = 0;
    int batches = 0;
    std::size_t instances = 0;
    std::size_t triangles = 0;
    std::size_t particles = 0;
};

/// Draws a render queue with OpenGL 3.3 core or OpenGL ES 3.0: opaque batches, then blended ones, then particles,
/// each batch as one instanced draw. Needs a current context for its whole life.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Builds the programs and buffers for the current context, of the given profile; false with
    /// a reason when the context cannot run them.
    bool Init(GlProfile profile, std::string& error);
    /// Clears to the queue's background and draws it into a viewport of the given pixel size;
    /// `sceneUi` (camera-canvas draws) goes in after the opaque batches, before the blended ones.
    void Draw(const RenderQueue& queue, int width, int height, const std::vector<UiDraw>& sceneUi = {});
    /// Draws the canvases' list over the frame drawn by Draw; its draw calls join the stats.
    void DrawUi(const std::vector<UiDraw>& draws, int width, int height);
    /// The pixels of the frame just drawn (before it is shown), RGBA rows from the top, opaque.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;
    const FrameStats& stats() const { return stats_; }

private:
    const GlMeshProgram& ProgramFor(const Material& material, bool textured);
    void DrawOne(const RenderQueue& queue, const engine::DrawBatch& batch);
    void DrawParticles(const RenderQueue& queue);
    void UseProgram(unsigned id);

    GlProfile profile_ = GlProfile::Core;
    std::unique_ptr<GlResources> resources_;
    std::unique_ptr<GlUi> ui_;
    GlMeshProgram programs_[8];
    GlParticleProgram particleProgram_;
    unsigned instanceBuffer_ = 0;
    unsigned particleVao_ = 0;
    unsigned particleCorners_ = 0;
    unsigned particleInstances_ = 0;
    unsigned currentProgram_ = 0;
    std::vector<float> scratch_;
    std::unordered_map<std::string, bool> warnedShaders_;
    bool warnedGlError_ = false;
    FrameStats stats_;
};

}  // namespace engine::sdl

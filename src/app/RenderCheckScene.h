#pragma once

namespace app {

/// Registers "RenderCheck": a still tube of rounded cubes with every renderer feature in view
/// (lit and bent cubes, an inward textured sphere, a blended shadow, particles, fog), for the
/// visual smoke test and the render benchmark.
void RegisterRenderCheckScene();

}  // namespace app

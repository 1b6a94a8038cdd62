#pragma once

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace app {

/// The images that the run's background animator pulses on beats.
struct BeatImages {
    engine::Image* border = nullptr;
    engine::Image* mid = nullptr;
    engine::Image* center = nullptr;
};

/// Makes `root` (the animator's object, still inactive) a camera canvas behind the tube and
/// gives it three soft glows in one warm colour, invisible until a beat: a frame along the
/// screen's edges, a wide ring and a disc in the middle. They lie on a plane far down the tube,
/// so the near cubes cover them and the glow shows through the gaps onto the sky.
BeatImages BuildBeatBackground(engine::GameObject* root);

}  // namespace app

#pragma once
#include <memory>
#include <string>

namespace engine {

class Texture;

/// Small textures of round shapes drawn in white with soft, antialiased edges, for tinting.
namespace SoftShapes {
/// A disc whose alpha falls smoothly from `centreAlpha` (0..1) at the centre to 0 at the edge,
/// like a shadow cast by a soft light: a quad textured with it reads as a round shadow.
std::shared_ptr<Texture> Blob(int size, float centreAlpha, const std::string& name);
/// A ring between `inner` and 1 (fractions of the radius), opaque, its edges antialiased over
/// about a pixel; with `inner` 0 a full disc.
std::shared_ptr<Texture> Ring(int size, float inner, const std::string& name);
}  // namespace SoftShapes

}  // namespace engine

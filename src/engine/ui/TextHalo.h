#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// Glyph coverage (0..255 per pixel, rows from the top) grown into a halo: the share of each
/// pixel that lies within `radius` pixels of the glyphs, in a grid grown by `pad` pixels on
/// every side (so the halo is never cut at the text's edges). The glyphs themselves are covered.
std::vector<std::uint8_t> HaloCoverage(const std::uint8_t* coverage, int width, int height, float radius, int pad);

/// Straight-alpha RGBA pixels of the text in `ink` over its halo in `halo` (only their red,
/// green and blue are used): `coverage` as above, `haloCoverage` in the grown grid, both
/// `pad` pixels apart. The result has the grown grid's size; its alpha is the union of both.
std::vector<std::uint8_t> CompositeOutlined(const std::uint8_t* coverage, int width, int height,
                                            const std::vector<std::uint8_t>& haloCoverage, int pad,
                                            const glm::vec3& ink, const glm::vec3& halo);

/// Pixels of halo round a text whose halo is `width` canvas units wide at `scale` pixels per
/// unit: none for no width, else at least three pixels, so that it clears the antialiased edges of
/// small glyphs.
float HaloPixels(float width, float scale);

}  // namespace engine

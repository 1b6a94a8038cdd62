#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/ImageCodec.h"

namespace engine {
class Texture;
}

namespace libraryui {

/// Makes cover textures from their image files without stalling the screen: the file is read
/// and decoded on a worker thread, and the texture is handed over on the main thread at the
/// start of a later frame. A file that is missing gives no texture, without a log line; one
/// that cannot be shown gives none with a warning that says why.
class CoverLoader {
public:
    /// Longest side, in pixels, that a cover keeps in memory: larger pictures are scaled down
    /// (entries show covers far smaller), so thousands of covers stay within a few tens of MB.
    static constexpr int MaxSide = 128;
    /// The largest cover file read: far more than any real cover's picture.
    static constexpr std::size_t MaxFileBytes = std::size_t{32} << 20;

    /// Starts loading the file at path; `done` runs on the main thread at the start of a later
    /// frame with a new texture of the picture, or with nothing when it is missing or no image.
    static void Load(const std::string& path, std::function<void(std::shared_ptr<engine::Texture>)> done);
    /// The same with another longest side (the selected song's large cover).
    static void Load(const std::string& path, int maxSide, std::function<void(std::shared_ptr<engine::Texture>)> done);
    /// Reads and decodes a cover file, scaled to fit maxSide at eight bits a channel (a large
    /// JPEG is decoded at a reduced scale, a PNG row by row straight to maxSide, so a cover
    /// never exists at full size or depth); nothing when it is missing, and nothing with a
    /// warning and its reason when it is larger than MaxFileBytes, not a regular file, beyond
    /// the decoded-pixel or decoder-memory limits, damaged or no image. Safe on any thread.
    static std::optional<engine::DecodedImage> Decode(const std::string& path, int maxSide = MaxSide);
    /// The longest side the large cover of the selected song keeps.
    static constexpr int LargeSide = 768;
    /// Covers started and not yet handed to their textures.
    static int pending();
};

/// Box-filters an image down so that its longer side is at most maxSide (unchanged if it fits).
engine::DecodedImage FitWithin(engine::DecodedImage image, int maxSide);

}  // namespace libraryui

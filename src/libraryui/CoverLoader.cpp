/*
 * Turns a cover file into a texture in two stages. Load counts the request and runs Decode on a
 * worker, which reads the file, decodes it and shrinks the pixels with FitWithin; the continuation
 * then builds the texture from those pixels and hands it to the caller. The atomic count behind
 * Pending() is the one state that requests share.
 */
#include "libraryui/CoverLoader.h"

#include <algorithm>
#include <atomic>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Tasks.h"
#include "engine/render/Texture.h"

namespace libraryui {

namespace {
std::atomic<int>& Pending() {
    static std::atomic<int> count{0};
    return count;
}
}  // namespace

engine::DecodedImage FitWithin(engine::DecodedImage image, int maxSide) {
    int longer = std::max(image.width, image.height);
    // Past this line longer is at least 2, so the divisions by it never meet zero.
    if (longer <= maxSide || maxSide < 1) return image;
    // A 1000x500 image with maxSide 128 becomes 128x64; the floor of 1 keeps a very thin one, such
    // as 1000x2, from losing its short side to rounding.
    int w = std::max(1, image.width * maxSide / longer);
    int h = std::max(1, image.height * maxSide / longer);
    engine::DecodedImage out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Each target pixel averages the source pixels that fall into it.
    for (int y = 0; y < h; ++y) {
        int y0 = y * image.height / h;
        int y1 = std::max(y0 + 1, (y + 1) * image.height / h);
        for (int x = 0; x < w; ++x) {
            // Each box ends where the next begins: from 1000 to 128 pixels, x = 0 covers columns 0
            // to 6 and x = 1 covers 7 to 14.
            int x0 = x * image.width / w;
            int x1 = std::max(x0 + 1, (x + 1) * image.width / w);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = &image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            std::uint8_t* q = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
            for (int c = 0; c < 4; ++c) q[c] = static_cast<std::uint8_t>(sum[c] / n);
        }
    }
    return out;
}

std::optional<engine::DecodedImage> CoverLoader::Decode(const std::string& path, int maxSide) {
    if (path.empty()) return std::nullopt;
    std::string bytes;
    engine::ReadResult read = engine::ReadRegularFile(path, MaxFileBytes, bytes);
    if (read.status == engine::ReadStatus::Missing) return std::nullopt;
    if (!read.ok()) {
        engine::Log::Warning("Cover '" + path + "' not shown: " + read.reason);
        return std::nullopt;
    }
    std::string why;
    auto image = engine::DecodeImageReduced(bytes, maxSide, why);
    if (!image) {
        // Every cover that is not shown says why: too large, damaged, no picture at all.
        engine::Log::Warning("Cover '" + path + "' not shown: " + why);
        return std::nullopt;
    }
    return FitWithin(std::move(*image), maxSide);
}

void CoverLoader::Load(const std::string& path, std::function<void(std::shared_ptr<engine::Texture>)> done) {
    Load(path, MaxSide, std::move(done));
}

void CoverLoader::Load(const std::string& path, int maxSide,
                       std::function<void(std::shared_ptr<engine::Texture>)> done) {
    ++Pending();
    engine::RunTask([path, maxSide] {
        return Decode(path, maxSide);
    }).Then([path, done = std::move(done)](const auto& task) {
        // Counted down before done runs, so a callback that reads pending() no longer finds its
        // own cover in it.
        --Pending();
        std::shared_ptr<engine::Texture> texture;
        if (!task.failed())
            if (auto&& image = task.Result())
                texture = std::make_shared<engine::Texture>(image->width, image->height, std::move(image->rgba),
                                                            "Cover " + path);
        // A failed task or an empty result also gets here, with a null texture.
        if (done) done(std::move(texture));
    });
}

int CoverLoader::pending() {
    return Pending().load();
}

}  // namespace libraryui

#include "engine/platform/sdl/GlUi.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/platform/sdl/GlApi.h"
#include "engine/platform/sdl/GlResources.h"
#include "engine/platform/sdl/GlShaders.h"
#include "engine/platform/sdl/SdlFont.h"
#include "engine/ui/TextHalo.h"

namespace engine::sdl {
namespace {
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
uniform float uDepth;
out vec2 vUV;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, uDepth, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)";

constexpr const char* kUiFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uMainTex;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uMainTex, vUV);
}
)";

// Text textures unused for this many frames are deleted.
constexpr long long kTextFrames = 120;
// Texts are rendered at their whole size, except those that an animation scales beyond this
// many pixels: these take the next step of a ladder 15% apart, so that a growing text reuses a
// few renderings (each drawn a little smaller than rendered, never stretched) instead of one
// per frame.
constexpr float kExactSizes = 24.0f;
constexpr float kSizeStep = 1.15f;
// An animated text reuses a rendering of itself up to this many times larger than it is shown.
constexpr float kReuseRange = 1.5f;

// The whole pixel size a text is rendered at: its own, or the ladder's next step; never above
// the font's largest (a larger text is drawn from that rendering).
int RenderedSize(float pixelSize, bool scaled) {
    if (!scaled || !(pixelSize > kExactSizes))
        return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, SdlFont::largestSize);
    const float steps = std::ceil(std::log(pixelSize / kExactSizes) / std::log(kSizeStep) - 1e-4f);
    return std::min(static_cast<int>(std::ceil(kExactSizes * std::pow(kSizeStep, steps))), SdlFont::largestSize);
}

// Red, green and blue as whole bytes, for the key of an outlined text's texture.
std::string ColourKey(const glm::vec3& c) {
    auto byte = [](float v) { return std::to_string(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(c.r) + "," + byte(c.g) + "," + byte(c.b) + ";";
}

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Column (0 left, 1 centre, 2 right) and row (0 top, 1 middle, 2 bottom) of an alignment.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

// Depth in GL's -1..1 of the point `distance` in front of a camera with this projection.
float PlaneDepth(const glm::mat4& projection, float distance) {
    glm::vec4 clip = projection * glm::vec4(0.0f, 0.0f, -distance, 1.0f);
    return clip.w != 0.0f ? std::clamp(clip.z / clip.w, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

GlUi::GlUi() = default;

GlUi::~GlUi() {
    for (auto& [key, t] : texts_)
        if (t.id) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    if (font_) Fonts::SetMetrics(nullptr);
}

bool GlUi::Init(GlProfile profile, std::string& error) {
    program_ = BuildProgram(profile, kUiVertex, kUiFragment, error);
    if (!program_) return false;
    screenSize_ = glGetUniformLocation(program_, "uScreenSize");
    mainTex_ = glGetUniformLocation(program_, "uMainTex");
    depth_ = glGetUniformLocation(program_, "uDepth");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    auto font = std::make_shared<SdlFont>(FontLookup::Installed());
    std::string why;
    if (font->Open(why)) {
        font_ = font;
        Fonts::SetMetrics(font_);
    } else {
        Log::Error("UI texts will not be drawn: " + why);
    }
    return true;
}

const GlUi::TextTexture& GlUi::TextFor(const UiDraw& draw) {
    // The halo as a share of the font size (in thousandths), so that one rendering serves a
    // text at every size it is scaled to.
    const int haloShare =
        draw.outlinePixels > 0.0f
            ? std::max(1, static_cast<int>(std::lround(draw.outlinePixels / std::max(draw.pixelSize, 1.0f) * 1000.0f)))
            : 0;
    std::string identity = std::to_string(Column(draw.alignment)) + ":";
    // An outlined text is drawn in its own colours, so they are part of what it looks like.
    if (haloShare > 0)
        identity +=
            std::to_string(haloShare) + ":" + ColourKey(glm::vec3(draw.color)) + ColourKey(draw.outlineColor) + ":";
    identity += draw.text;
    int size = RenderedSize(draw.pixelSize, draw.scaled);
    if (draw.scaled) {
        // A rendering up to kReuseRange times larger than shown is drawn scaled down: an
        // animation passing through many sizes makes only a few.
        std::set<int>& sizes = scaledSizes_[identity];
        auto larger = sizes.lower_bound(static_cast<int>(std::ceil(draw.pixelSize)));
        if (larger != sizes.end() && static_cast<float>(*larger) <= draw.pixelSize * kReuseRange)
            size = *larger;
        else
            sizes.insert(size);
    }
    auto [it, added] = texts_.try_emplace(std::to_string(size) + ":" + identity);
    TextTexture& t = it->second;
    t.lastUsed = frame_;
    if (!added) return t;
    if (draw.scaled) t.identity = identity;
    t.renderedSize = static_cast<float>(size);
    // A text that cannot be drawn keeps an empty entry, so its error is logged once.
    SDL_Surface* surface = font_->Render(draw.text, static_cast<float>(size), Column(draw.alignment));
    if (!surface) return t;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    if (haloShare > 0) {
        const std::vector<std::uint8_t> coverage = GlyphCoverage(*surface);
        // The halo's width in the rendered size's pixels.
        const float radius = std::max(static_cast<float>(haloShare) / 1000.0f * static_cast<float>(size), 1.0f);
        const int pad = static_cast<int>(std::ceil(radius)) + 1;
        std::vector<std::uint8_t> rgba = CompositeOutlined(
            coverage.data(), surface->w, surface->h, HaloCoverage(coverage.data(), surface->w, surface->h, radius, pad),
            pad, glm::vec3(draw.color), draw.outlineColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, surface->w + 2 * pad, surface->h + 2 * pad, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.data());
        t.pixels = glm::vec2(static_cast<float>(surface->w + 2 * pad), static_cast<float>(surface->h + 2 * pad));
        t.outlined = true;
        t.pad = static_cast<float>(pad);
    } else {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, surface->w, surface->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, surface->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        t.pixels = glm::vec2(static_cast<float>(surface->w), static_cast<float>(surface->h));
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(surface);
    return t;
}

void GlUi::AppendText(const UiDraw& draw, const TextTexture& texture, std::vector<UiVertex>& out) const {
    const UiRect& r = draw.node.rect;
    // Rendered at a size a little above the one shown: scaled down to it, in the text's units.
    const float units = draw.pixelSize / std::max(texture.renderedSize, 1.0f) / draw.scale;
    const float margin = texture.pad * units;
    // The text is placed by its own box; the halo's margin lies outside it.
    glm::vec2 size = texture.pixels * units - glm::vec2(2.0f * margin);
    float x = r.min.x + (r.size.x - size.x) * 0.5f * static_cast<float>(Column(draw.alignment)) - margin;
    // Rows count from the top; the rectangle's y runs up.
    float y = r.max().y - size.y - (r.size.y - size.y) * 0.5f * static_cast<float>(Row(draw.alignment)) - margin;
    size += glm::vec2(2.0f * margin);
    // An outlined texture carries its own colours: only the alpha is applied.
    const glm::vec4 tint = texture.outlined ? glm::vec4(1.0f, 1.0f, 1.0f, draw.color.a) : draw.color;
    auto at = [&](float fx, float fy) {
        glm::vec2 local(x + size.x * fx, y + size.y * fy);
        // The surface's rows run from the top: v = 0 is its top line.
        return UiVertex{glm::vec2(draw.node.toScreen * glm::vec4(local, 0.0f, 1.0f)), {fx, 1.0f - fy}, tint};
    };
    UiVertex a = at(0, 0), b = at(0, 1), c = at(1, 1), d = at(1, 0);
    out.insert(out.end(), {a, b, c, a, c, d});
}

void GlUi::Submit(const std::vector<UiVertex>& vertices, unsigned texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

void GlUi::BeginFrame() {
    ++frame_;
    std::erase_if(texts_, [this](auto& entry) {
        if (frame_ - entry.second.lastUsed <= kTextFrames) return false;
        if (entry.second.id) glDeleteTextures(1, &entry.second.id);
        if (!entry.second.identity.empty()) {
            auto sizes = scaledSizes_.find(entry.second.identity);
            if (sizes != scaledSizes_.end()) {
                sizes->second.erase(static_cast<int>(entry.second.renderedSize));
                if (sizes->second.empty()) scaledSizes_.erase(sizes);
            }
        }
        return true;
    });
}

int GlUi::Draw(const std::vector<UiDraw>& draws, int width, int height, GlResources& resources,
               const glm::mat4* projection) {
    if (draws.empty()) return 0;
    glViewport(0, 0, width, height);
    if (projection) {
        // Among the scene: behind what is nearer than the plane, writing no depth of its own.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenSize_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(mainTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    int calls = 0;
    for (const UiDraw& draw : draws) {
        if (draw.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glm::ivec2 lo(glm::floor(draw.clip.min));
            glm::ivec2 hi(glm::ceil(draw.clip.max()));
            glScissor(lo.x, lo.y, std::max(0, hi.x - lo.x), std::max(0, hi.y - lo.y));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glUniform1f(depth_,
                    projection && draw.planeDistance > 0.0f ? PlaneDepth(*projection, draw.planeDistance) : 0.0f);
        if (!draw.isText) {
            Submit(draw.vertices, draw.texture ? resources.TextureFor(*draw.texture) : white_);
            ++calls;
            continue;
        }
        if (!font_) continue;
        const TextTexture& texture = TextFor(draw);
        if (!texture.id) continue;
        scratch_.clear();
        AppendText(draw, texture, scratch_);
        Submit(scratch_, texture.id);
        ++calls;
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    return calls;
}

}  // namespace engine::sdl

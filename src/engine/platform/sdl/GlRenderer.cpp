/*
 * Turns a render queue into OpenGL calls and keeps the programs, buffers and counters this needs.
 * Init has to succeed first: it compiles the mesh program variants and sets up the particle quad,
 * and the drawing methods rely on the helpers it creates. Draw then starts each frame by resetting
 * the stats and ageing the GPU cache, and sends batches through DrawOne and particle systems
 * through DrawParticles. DrawUi and ReadPixels work on the frame Draw has left behind. The bound
 * program is remembered in currentProgram_, and scratch_ is the shared staging area for
 * per-instance data.
 */
#include "engine/platform/sdl/GlRenderer.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Log.h"
#include "engine/platform/sdl/GlApi.h"
#include "engine/platform/sdl/GlResources.h"
#include "engine/platform/sdl/GlUi.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

namespace engine::sdl {
namespace {
// With a buffer bound, GL takes a byte offset into it through a pointer parameter, hence the cast.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Packs the three switches into bits 0 to 2, giving each combination its own slot from 0 to 7 in
// programs_: lit and textured but not curved is 1 + 4 = 5. Init fills the slots and ProgramFor
// reads them through this same function, so the two cannot disagree.
int VariantIndex(bool lit, bool curved, bool textured) {
    return (lit ? 1 : 0) + (curved ? 2 : 0) + (textured ? 4 : 0);
}

// The bend parameters of a material: none unless its shader bends and "_Dist" is positive.
void BendOf(const Material* m, bool curved, glm::vec2& offset, float& invDist) {
    offset = glm::vec2(0.0f);
    invDist = 0.0f;
    if (!m || !curved) return;
    float dist = m->GetFloat("_Dist", 0.0f);
    // Written as a negated comparison so that a NaN distance also ends here, with no bend.
    if (!(dist > 0.0f)) return;
    offset = glm::vec2(m->GetVector("_QOffset"));
    // The inverse lets 0 mean "no bend" and spares the shader a division: a "_Dist" of 50 is sent
    // as 0.02.
    invDist = 1.0f / dist;
}

bool IsCurvedShader(const std::string& shader) {
    return shader == "Curved" || shader == "CurvedUnlit";
}

// Normals need the inverse transpose to stay perpendicular under uneven scale: a model stretched
// by 2 along x multiplies the normal's x by 0.5. The result is not normalised here.
glm::mat3 NormalMatrix(const glm::mat4& model) {
    glm::mat3 m(model);
    // A collapsed scale has no inverse; its plain rotation part still gives usable normals.
    if (std::abs(glm::determinant(m)) < 1e-12f) return m;
    return glm::inverseTranspose(m);
}
}  // namespace

// Defined here, where GlResources and GlUi are complete types; the header only declares them,
// which is not enough for the unique_ptr members.
GlRenderer::GlRenderer() = default;

// Also copes with an Init that stopped halfway, since names not yet created are still 0 and
// glDeleteBuffers ignores zeros. The helpers are reset explicitly so that the cached vertex arrays
// go before the instance buffer they read.
GlRenderer::~GlRenderer() {
    ui_.reset();
    resources_.reset();
    for (auto& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    if (particleProgram_.id) glDeleteProgram(particleProgram_.id);
    GLuint buffers[] = {instanceBuffer_, particleCorners_, particleInstances_};
    glDeleteBuffers(3, buffers);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
}

// Stops at the first failure and leaves what was already built to the destructor. A false return
// can leave resources_ or ui_ null, so nothing may be drawn after it.
bool GlRenderer::Init(GlProfile profile, std::string& error) {
    profile_ = profile;
    for (bool lit : {false, true}) {
        for (bool curved : {false, true}) {
            for (bool textured : {false, true}) {
                GlMeshProgram p = BuildMeshProgram(profile, lit, curved, textured, error);
                if (!p.id) return false;
                programs_[VariantIndex(lit, curved, textured)] = p;
            }
        }
    }
    particleProgram_ = BuildParticleProgram(profile, error);
    if (!particleProgram_.id) return false;

    // The name must exist before GlResources is made, because each mesh's vertex array records it.
    // The storage comes later, from DrawOne.
    glGenBuffers(1, &instanceBuffer_);
    resources_ = std::make_unique<GlResources>(instanceBuffer_);
    ui_ = std::make_unique<GlUi>();
    if (!ui_->Init(profile, error)) return false;

    // A unit quad around the origin, in triangle strip order: bottom left, bottom right, top left,
    // top right. Four vertices therefore give both triangles without an index buffer.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(AttrCorner);
    glVertexAttribPointer(AttrCorner, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glGenBuffers(1, &particleInstances_);
    // glVertexAttribPointer captures the buffer bound at that moment, so this bind has to come
    // after the corner attribute and before the two per-particle ones.
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    glEnableVertexAttribArray(AttrCentreSize);
    // Each particle takes 8 floats: centre and size first, then the colour 16 bytes in.
    // DrawParticles writes this same layout. The divisor of 1 moves on once per particle, while
    // the corners advance per vertex.
    glVertexAttribPointer(AttrCentreSize, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), Offset(0));
    glVertexAttribDivisor(AttrCentreSize, 1);
    glEnableVertexAttribArray(AttrParticleColor);
    glVertexAttribPointer(AttrParticleColor, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), Offset(4 * sizeof(float)));
    glVertexAttribDivisor(AttrParticleColor, 1);
    glBindVertexArray(0);

    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

// Call it after Draw, which clears the target and zeroes the stats this adds to.
void GlRenderer::DrawUi(const std::vector<UiDraw>& draws, int width, int height) {
    stats_.drawCalls += ui_->Draw(draws, width, height, *resources_);
    // The UI pass binds programs without going through UseProgram, so the remembered one is
    // forgotten and the next mesh draw binds its own again.
    currentProgram_ = 0;
}

// Skips the bind when the program is already current. This holds only while currentProgram_
// matches the real GL state, so code that binds a program elsewhere must reset it to 0.
void GlRenderer::UseProgram(unsigned id) {
    if (currentProgram_ == id) return;
    glUseProgram(id);
    currentProgram_ = id;
}

const GlMeshProgram& GlRenderer::ProgramFor(const Material& material, bool textured) {
    const std::string& shader = material.shader();
    if (shader == "Lit") return programs_[VariantIndex(true, false, textured)];
    if (shader == "Unlit") return programs_[VariantIndex(false, false, textured)];
    if (shader == "Curved") return programs_[VariantIndex(true, true, textured)];
    if (shader == "CurvedUnlit") return programs_[VariantIndex(false, true, textured)];
    // emplace reports an insertion only the first time a name is seen, so an unknown shader is
    // logged once, with the first material that used it, and not on each draw.
    if (warnedShaders_.emplace(shader, true).second)
        Log::Warning("Shader '" + shader + "' of material '" + material.name() + "' is unknown; drawn as 'Lit'");
    return programs_[VariantIndex(true, false, textured)];
}

// The order matters: opaque batches fill the depth buffer, and the blended ones are then tested
// against it without writing to it.
void GlRenderer::Draw(const RenderQueue& queue, int width, int height, const std::vector<UiDraw>& sceneUi) {
    stats_ = FrameStats{};
    resources_->BeginFrame();
    ui_->BeginFrame();
    currentProgram_ = 0;
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so writing must be on or the old depth values would survive.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClearColor(queue.background.r, queue.background.g, queue.background.b, queue.background.a);
    // The one clear call whose name differs: ES has only the float form, 3.3 core only the double.
#if defined(KESTRUNE_GL_ES_ONLY)
    glClearDepthf(1.0f);
#else
    if (profile_ == GlProfile::Es)
        glClearDepthf(1.0f);
    else
        glClearDepth(1.0);
#endif
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (queue.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Front faces wind clockwise on screen (the game's left-handed axes seen through the
        // camera's z flip).
        glFrontFace(GL_CW);
        for (const auto& b : queue.opaque) DrawOne(queue, b);
        if (!sceneUi.empty()) {
            // The projection is passed only here, where the canvases share the scene with the
            // camera; the other UI calls leave it out.
            stats_.drawCalls += ui_->Draw(sceneUi, width, height, *resources_, &queue.projection);
            currentProgram_ = 0;
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces must not hide one another through the depth buffer, so they are drawn
        // in queue order and only tested against the opaque depth.
        glDepthMask(GL_FALSE);
        for (const auto& b : queue.transparent) DrawOne(queue, b);
        DrawParticles(queue);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
    // Without a camera there is no scene to stand among: camera canvases go over the background.
    if (!queue.hasCamera && !sceneUi.empty()) {
        stats_.drawCalls += ui_->Draw(sceneUi, width, height, *resources_);
        currentProgram_ = 0;
    }
    // The error flag is read each frame but logged once per renderer, so a lasting error does not
    // flood the log.
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !warnedGlError_) {
        warnedGlError_ = true;
        Log::Error("GL error " + std::to_string(e) + " while drawing a frame");
    }
}

// Draws a range of consecutive sub-meshes of one mesh, once per model matrix, in a single call.
// All uniforms are sent again for each batch, since their values belong to a program and batches
// sharing one may differ in material.
void GlRenderer::DrawOne(const RenderQueue& queue, const engine::DrawBatch& batch) {
    const Material& m = *batch.material;
    const GlMesh& mesh = resources_->MeshFor(*batch.mesh, batch.meshKey);
    const std::size_t first = mesh.subMeshStart[static_cast<std::size_t>(batch.subMeshFirst)];
    // subMeshStart has one extra entry holding the total, so this index is valid for the last
    // sub-mesh too. With starts 0, 6, 18, sub-mesh 1 alone covers indices 6 to 18.
    const std::size_t end = mesh.subMeshStart[static_cast<std::size_t>(batch.subMeshFirst + batch.subMeshCount)];
    if (end <= first || batch.models.empty()) return;

    const Texture* texture = m.GetTexture("_MainTex").get();
    const GlMeshProgram& p = ProgramFor(m, texture != nullptr);
    UseProgram(p.id);
    glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(queue.view));
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(queue.projection));
    glm::vec2 qOffset;
    float invDist;
    BendOf(&m, IsCurvedShader(m.shader()), qOffset, invDist);
    glUniform2f(p.qOffset, qOffset.x, qOffset.y);
    glUniform1f(p.invDist, invDist);
    glm::vec2 scale = m.GetTextureScale("_MainTex");
    glm::vec2 offset = m.GetTextureOffset("_MainTex");
    glUniform4f(p.texST, scale.x, scale.y, offset.x, offset.y);
    glm::vec4 color = m.color();
    glUniform4f(p.color, color.r, color.g, color.b, color.a);
    glUniform1f(p.vertexColors, m.GetFloat("_VertexColors") > 0.5f ? 1.0f : 0.0f);
    glUniform3fv(p.towardsLight, 1, glm::value_ptr(queue.towardsLight));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(queue.lightColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(queue.ambient));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(queue.fogColor));
    glUniform2f(p.fogRange, queue.fog ? queue.fogStart : 0.0f, queue.fog ? queue.fogEnd : 0.0f);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, resources_->TextureFor(*texture));
        glUniform1i(p.mainTex, 0);
    }

    // "_Cull": 0 draws both sides, 1 hides front faces, anything else hides back faces.
    float cull = m.GetFloat("_Cull", 2.0f);
    if (cull < 0.5f) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull < 1.5f ? GL_FRONT : GL_BACK);
    }

    // Each instance takes 25 floats, 16 for the model matrix and 9 for the normal matrix.
    // GlResources::MeshFor describes the same layout to GL, so both must change together.
    scratch_.resize(batch.models.size() * 25);
    float* out = scratch_.data();
    for (const glm::mat4& model : batch.models) {
        std::memcpy(out, glm::value_ptr(model), 16 * sizeof(float));
        glm::mat3 n = NormalMatrix(model);
        std::memcpy(out + 16, glm::value_ptr(n), 9 * sizeof(float));
        out += 25;
    }
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(scratch_.size() * sizeof(float));
    // A fresh store each draw: the driver need not wait for the previous draw's instances.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    // The mesh's vertex array refers to the buffer by name, so it stays valid although the storage
    // was just replaced.
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, scratch_.data());
    const auto count = static_cast<GLsizei>(end - first);
    const auto instances = static_cast<GLsizei>(batch.models.size());
    // The offset is in bytes: starting at index 6 means byte 24. The index buffer comes from the
    // bound vertex array.
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, Offset(first * sizeof(std::uint32_t)), instances);
    ++stats_.drawCalls;
    ++stats_.batches;
    stats_.instances += batch.models.size();
    // For example, 12 indices drawn for 10 models count as 40 triangles.
    stats_.triangles += static_cast<std::size_t>(count / 3) * batch.models.size();
}

// One instanced quad draw per system. Depth test, blending and the depth mask are taken as Draw
// has set them for the blended pass.
void GlRenderer::DrawParticles(const RenderQueue& queue) {
    if (queue.particles.empty()) return;
    // The last batch may have left culling on, which could drop quads by their winding.
    glDisable(GL_CULL_FACE);
    UseProgram(particleProgram_.id);
    glUniformMatrix4fv(particleProgram_.view, 1, GL_FALSE, glm::value_ptr(queue.view));
    glUniformMatrix4fv(particleProgram_.projection, 1, GL_FALSE, glm::value_ptr(queue.projection));
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    for (const ParticleSystem* system : queue.particles) {
        const Material* m = system->material;
        glm::vec2 qOffset;
        float invDist;
        BendOf(m, m && IsCurvedShader(m->shader()), qOffset, invDist);
        glUniform2f(particleProgram_.qOffset, qOffset.x, qOffset.y);
        glUniform1f(particleProgram_.invDist, invDist);
        // A system without a material is drawn as if its colour were white, so its start colour is
        // unchanged.
        glm::vec4 tint = system->startColor * (m ? m->color() : glm::vec4(1.0f));
        const auto& live = system->particles();
        scratch_.resize(live.size() * 8);
        float* out = scratch_.data();
        for (const auto& p : live) {
            // Alpha falls linearly with age: at 1.5 s of a 2 s lifetime it is 0.25. An age past
            // the end is held at 0, and a lifetime of 0 or less gives 0 without dividing.
            float fade = p.lifetime > 0.0f ? std::max(0.0f, 1.0f - p.age / p.lifetime) : 0.0f;
            const float values[8] = {p.position.x, p.position.y, p.position.z, p.size,
                                     tint.r,       tint.g,       tint.b,       tint.a * fade};
            std::memcpy(out, values, sizeof values);
            out += 8;
        }
        const auto bytes = static_cast<GLsizeiptr>(scratch_.size() * sizeof(float));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, scratch_.data());
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(live.size()));
        ++stats_.drawCalls;
        stats_.particles += live.size();
    }
}

// Must run before the buffers are swapped, as the back buffer is undefined afterwards. GL returns
// the bottom row first, so the rows are copied in reverse.
std::vector<std::uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> out(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[static_cast<std::size_t>(y) * row], &bottomUp[static_cast<std::size_t>(height - 1 - y) * row],
                    row);
    // Blending also alters the alpha stored in the frame, so it is overwritten to keep the image
    // opaque.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

}  // namespace engine::sdl

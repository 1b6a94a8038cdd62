/*
 * Turns the live world into the draw lists of one frame. Collect copies the render settings, then
 * takes the main camera's matrices and the light, and walks the active components once;
 * AddRenderer files each visible mesh renderer into batches through a map that lives only for that
 * call. Once the walk is over, batches are split into opaque and transparent, and the transparent
 * ones are sorted by depth. Batches and particle entries hold raw pointers to world objects, so a
 * queue must not outlive them.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {
// Meshes already reported as invalid, by identity and version, so a broken mesh logs once.
std::set<std::pair<std::uint64_t, std::uint64_t>>& Reported() {
    static std::set<std::pair<std::uint64_t, std::uint64_t>> reported;
    // Registers the hook once, on first use. The hook calls back into Reported, so it may run only
    // after this initialisation has finished; re-entering a static's initialiser is undefined
    // behaviour.
    static bool hooked = [] {
        World::Get().AddClearHook([] { Reported().clear(); });
        return true;
    }();
    (void)hooked;
    return reported;
}

bool Drawable(const Mesh& mesh) {
    std::string why;
    if (mesh.Validate(&why)) return true;
    // insert reports true only for a new pair, so a mesh that changes version and is still invalid
    // is logged again.
    if (Reported().insert({mesh.instanceId(), mesh.version()}).second)
        Log::Error("Mesh '" + mesh.name() + "' is not drawn: " + why);
    return false;
}

bool IsTransparent(const Material& m) {
    // An alpha just under 1 already counts as blended: 254/255 is about 0.996, below the
    // threshold.
    return m.color().a < 0.999f || m.GetFloat("_Transparent") > 0.5f;
}

// Column 3 of the model matrix is its translation, so depth is measured at the object's origin,
// not its bounds. The camera looks down negative z in view space; a point at z = -5 gets depth 5,
// and one behind the camera a negative depth.
float DepthOf(const glm::mat4& view, const glm::mat4& model) {
    return -(view * model[3]).z;
}

void SetLight(RenderQueue& q, const Camera& camera) {
    if (Light* light = World::Get().FindObjectOfType<Light>()) {
        // The light's forward axis is the way its rays travel, so it is negated to point from
        // surfaces to the light.
        q.towardsLight = -glm::normalize(light->transform()->forward());
        q.lightColor = light->color * light->intensity;
        return;
    }
    // Behind, above and a little right of the camera, so faces turned to the viewer are lit.
    const Transform* t = camera.transform();
    q.towardsLight = glm::normalize(-0.5f * t->forward() + 0.8f * t->up() + 0.3f * t->right());
    q.lightColor = glm::vec3(0.75f);
}

using BatchKey = std::tuple<std::uint64_t, int, int, const Material*>;

void AddRenderer(const MeshRenderer& renderer, const glm::mat4& view, std::map<BatchKey, std::size_t>& index,
                 std::vector<DrawBatch>& batches) {
    const auto* filter = renderer.GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return;
    const Mesh& mesh = *filter->mesh;
    if (mesh.vertexCount() == 0 || !Drawable(mesh)) return;
    const glm::mat4& model = renderer.transform()->localToWorldMatrix();
    const int count = mesh.subMeshCount();
    // Each pass takes the longest run of neighbouring sub-meshes with the same material: materials
    // A, A, B give the runs (first 0, count 2) and (first 2, count 1). A run without a material
    // draws nothing but is still stepped over.
    for (int first = 0; first < count;) {
        const Material* material = renderer.MaterialFor(first);
        int last = first;
        while (last + 1 < count && renderer.MaterialFor(last + 1) == material) ++last;
        if (material) {
            // Keyed by content, so separate mesh objects with equal data share a batch, while
            // materials are compared by address and two equal copies stay apart.
            BatchKey key{mesh.contentHash(), first, last - first + 1, material};
            // The map stores a position, not a pointer, because push_back may reallocate the
            // vector. For a new key, batches.size() is the slot the batch is about to take.
            auto [it, added] = index.try_emplace(key, batches.size());
            if (added) {
                DrawBatch b;
                b.mesh = &mesh;
                b.meshKey = mesh.contentHash();
                b.subMeshFirst = first;
                b.subMeshCount = last - first + 1;
                b.material = material;
                b.transparent = IsTransparent(*material);
                batches.push_back(std::move(b));
            }
            DrawBatch& batch = batches[it->second];
            batch.models.push_back(model);
            // Starts from 0, so a batch wholly behind the camera keeps farthest at 0.
            batch.farthest = std::max(batch.farthest, DepthOf(view, model));
        }
        first = last + 1;
    }
}
}  // namespace

std::size_t RenderQueue::instanceCount() const {
    std::size_t n = 0;
    for (const auto& b : opaque) n += b.models.size();
    for (const auto& b : transparent) n += b.models.size();
    return n;
}

RenderQueue RenderQueue::Collect(float aspect) {
    RenderQueue q;
    q.ambient = RenderSettings::ambientLight();
    q.fog = RenderSettings::fog();
    q.fogColor = RenderSettings::fogColor();
    q.fogStart = RenderSettings::fogStartDistance();
    q.fogEnd = RenderSettings::fogEndDistance();
    Camera* camera = Camera::main();
    // Without a camera the settings are still filled in, but matrices, background and light keep
    // their defaults and the lists stay empty.
    if (!camera) return q;
    q.hasCamera = true;
    q.view = camera->worldToCameraMatrix();
    q.projection = camera->projectionMatrix(aspect);
    q.background = camera->backgroundColor;
    SetLight(q, *camera);

    std::map<BatchKey, std::size_t> index;
    std::vector<DrawBatch> batches;
    World::Get().ForEachActive([&](Component* c) {
        if (auto* r = dynamic_cast<MeshRenderer*>(c); r && r->isVisible()) {
            AddRenderer(*r, q.view, index, batches);
        } else if (auto* p = dynamic_cast<ParticleSystem*>(c); p && p->enabled() && p->particleCount() > 0) {
            q.particles.push_back(p);
        }
    });
    for (auto& b : batches) {
        if (!b.transparent) {
            q.opaque.push_back(std::move(b));
            continue;
        }
        const glm::mat4& view = q.view;
        // Orders instances inside one batch: depths 3, 9, 5 become 9, 5, 3. Being stable, it keeps
        // equal depths in walk order.
        std::stable_sort(b.models.begin(), b.models.end(), [&view](const glm::mat4& x, const glm::mat4& y) {
            return DepthOf(view, x) > DepthOf(view, y);
        });
        q.transparent.push_back(std::move(b));
    }
    std::stable_sort(q.transparent.begin(), q.transparent.end(),
                     [](const DrawBatch& a, const DrawBatch& b) { return a.farthest > b.farthest; });
    return q;
}

}  // namespace engine

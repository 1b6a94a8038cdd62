/*
 * Copies bend and colour changes from the event bus into three lists of materials. Awake reports
 * empty slots and prepares the curve materials, and OnEnable connects one handler to each of the
 * three events. The handlers walk their lists through the same helper, so a gap in a list does not
 * keep later materials from being updated.
 */
#include "world/MaterialManager.h"

#include "base/EventManager.h"
#include "engine/Log.h"

using namespace base;

namespace world {

namespace {
using MaterialList = std::vector<engine::Handle<engine::Material>>;

// Slots whose material was never set or no longer exists are skipped.
template <class Fn>
void ForEach(const MaterialList& list, Fn&& fn) {
    for (const auto& handle : list)
        if (engine::Material* m = handle.get()) fn(*m);
}
}  // namespace

void MaterialManager::OnChangeCurve(TCurve c) {
    const glm::vec4 offset = c.GetVector();
    ForEach(materialCurveChange, [&](engine::Material& m) { m.SetVector("_QOffset", offset); });
}

void MaterialManager::OnChangePlatformColor(glm::vec4 c) {
    ForEach(materialMainColorChange, [&](engine::Material& m) { m.SetColor(c); });
}

void MaterialManager::OnChangePointColor(glm::vec4 c) {
    ForEach(materialPointColorChange, [&](engine::Material& m) { m.SetColor("_Color", c); });
}

void MaterialManager::Awake() {
    WarnEmptySlots(materialMainColorChange, "materialMainColorChange");
    WarnEmptySlots(materialPointColorChange, "materialPointColorChange");
    WarnEmptySlots(materialCurveChange, "materialCurveChange");
    ForEach(materialCurveChange, [](engine::Material& m) {
        // Set only here; curve events update the offset alone.
        m.SetFloat("_Dist", dist);
        // Clears a bend the material may still hold from an earlier scene, until the first curve
        // event arrives.
        m.SetVector("_QOffset", glm::vec4(0.0f));
    });
}

void MaterialManager::OnEnable() {
    _curveSub = EventManager::OnChangeCurve.Connect(this, &MaterialManager::OnChangeCurve);
    _platformColorSub = EventManager::OnChangePlatformColor.Connect(this, &MaterialManager::OnChangePlatformColor);
    _pointColorSub = EventManager::OnChangePointColor.Connect(this, &MaterialManager::OnChangePointColor);
}

// Only reports and leaves the list as it is, so the index matches the slot: the third one reads
// "materialCurveChange[2]".
void MaterialManager::WarnEmptySlots(const MaterialList& list, const std::string& listName) const {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i])
            engine::Log::Warning("MaterialManager: " + listName + "[" + std::to_string(i) + "] holds no material");
}

}  // namespace world

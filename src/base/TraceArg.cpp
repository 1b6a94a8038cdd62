/*
 * Converts colours and scene objects to JSON for trace records.
 */
#include "base/TraceArg.h"

#include "engine/GameObject.h"

namespace base {

nlohmann::json TraceArg(const glm::vec4& colour) {
    return nlohmann::json::array({colour.r, colour.g, colour.b, colour.a});
}

nlohmann::json TraceArg(const engine::GameObject* object) {
    // An object that is no longer alive is traced as null too.
    if (!object || !object->alive()) return nullptr;
    return object->name();
}

}  // namespace base

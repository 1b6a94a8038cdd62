#pragma once
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace engine {
class GameObject;
}

namespace base {

/// A float payload as it appears in a trace record's arguments.
inline nlohmann::json TraceArg(float value) {
    return value;
}
/// An integer payload.
inline nlohmann::json TraceArg(int value) {
    return value;
}
/// A flag payload.
inline nlohmann::json TraceArg(bool value) {
    return value;
}
/// A colour payload: [r, g, b, a].
nlohmann::json TraceArg(const glm::vec4& colour);
/// An object payload: the object's name, or null when there is none.
nlohmann::json TraceArg(const engine::GameObject* object);

/// Enumerations without a named form of their own are traced as their number.
template <class E>
requires std::is_enum_v<E> nlohmann::json TraceArg(E value) {
    return static_cast<std::underlying_type_t<E>>(value);
}

}  // namespace base

#pragma once

namespace engine {

class GameObject;
class Graphic;

/// What a tap on a graphic reaches, shared by the event system's helpers (focus, layout trace).
namespace UiTargets {
/// The object the event system would send a click on this graphic to: the nearest object, from
/// the graphic upwards, with an active pointer handler; nullptr when there is none.
GameObject* PointerTarget(Graphic& graphic);
/// True when the object's canvas groups are interactable and every active engine Button on it
/// is interactable too.
bool Interactable(GameObject* go);
}  // namespace UiTargets

}  // namespace engine

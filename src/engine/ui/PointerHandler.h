#pragma once

namespace engine {

/// Implemented by components that react to the pointer; the event system calls the handlers of
/// the nearest object, from the hit graphic upwards, that has any active and enabled one.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// A finger went down on the element.
    virtual void OnPointerDown() {}
    /// The finger that went down on the element was lifted, wherever it was.
    virtual void OnPointerUp() {}
    /// The finger went down and was lifted on the element.
    virtual void OnPointerClick() {}
    /// The pointer came over the element.
    virtual void OnPointerEnter() {}
    /// The pointer left the element.
    virtual void OnPointerExit() {}
};

}  // namespace engine

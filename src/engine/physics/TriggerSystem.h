#pragma once

namespace engine {

/// Engine-internal: finds trigger overlaps that began since the last step and reports them.
class TriggerSystem {
public:
    /// One step: compares this frame's overlaps with the previous step's and calls the listeners
    /// of every new pair.
    static void Step();
    /// Forgets every overlap (world cleared).
    static void Reset();
};

}  // namespace engine

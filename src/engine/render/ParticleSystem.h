#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

class Material;

/// Burst particles: Emit spawns particles at the object's position flying outwards; they move,
/// slow down and fade over their lifetime. The renderer draws the live ones.
class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
    };

    /// Seconds a particle lives.
    float startLifetime = 0.6f;
    /// Initial speed in units per second.
    float startSpeed = 6.0f;
    /// Initial size in world units.
    float startSize = 0.15f;
    /// Colour of new particles.
    glm::vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Fraction of speed kept per second (drag).
    float damping = 0.1f;
    /// Most particles alive at once; older ones are replaced beyond it.
    std::size_t maxParticles = 512;
    /// Update on real time (not slowed by the time scale).
    bool useUnscaledTime = true;
    /// Optional material: its "_Color" tints the particles, and a "Curved" one bends them with
    /// the tube. Owned elsewhere (normally the Materials registry).
    Material* material = nullptr;

    /// Spawns count particles at once.
    void Emit(int count);
    /// Removes every live particle.
    void Clear() { particles_.clear(); }
    /// Particles emitted since creation (for tests and traces).
    std::uint64_t emittedTotal() const { return emittedTotal_; }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void Update() override;

private:
    std::vector<Particle> particles_;
    std::uint64_t emittedTotal_ = 0;
    std::minstd_rand rng_{12345u};
};

}  // namespace engine

/*
 * Emit appends particles and Update ages, slows, moves and removes them; both keep the order of
 * emission, so the front is the oldest.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    emittedTotal_ += static_cast<std::uint64_t>(count);
    glm::vec3 origin = transform()->position();
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> spread(0.6f, 1.0f);
    for (int i = 0; i < count; ++i) {
        // Directions drawn inside the unit ball, pushed to its shell, give an even burst.
        glm::vec3 d{unit(rng_), unit(rng_), unit(rng_)};
        float len = glm::length(d);
        d = len > 1e-4f ? d / len : glm::vec3(0, 1, 0);
        // Speed and lifetime get separate factors from 0.6 to 1: a startSpeed of 6 gives 3.6 to 6.
        Particle p{origin, d * startSpeed * spread(rng_), 0.0f, startLifetime * spread(rng_), startSize};
        if (particles_.size() >= maxParticles) {
            particles_.erase(particles_.begin());
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (particles_.empty() || dt <= 0.0f) return;
    // The power makes drag independent of the frame rate: at 0.1, two steps of 0.5 s each keep
    // about 0.316, together 0.1.
    float keep = std::pow(std::clamp(damping, 0.0f, 1.0f), dt);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    // Runs after ageing, so no particle that has reached its lifetime remains for drawing.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace engine

/*
 * Simulates particles on the CPU: each step ages and moves the live ones, drops the expired and
 * then emits what the elapsed time owes. Timed emission goes through the same routine as a manual
 * burst, so both obey the particle cap. The fraction of a particle left over is carried between
 * steps, which keeps the rate right whatever the step length.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/core/Transform.h"

namespace eng {

void ParticleEmitter::play() { playing_ = true; }

void ParticleEmitter::stop(bool clearParticles) {
    playing_ = false;
    // Drops the owed fraction, so a later play starts counting from zero.
    emitCarry_ = 0;
    if (clearParticles) particles_.clear();
}

void ParticleEmitter::onEnable() {
    if (playOnAwake) play();
}

void ParticleEmitter::onDisable() { stop(true); }

void ParticleEmitter::emit(int count) {
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat q = t.rotation();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vec3 dir(0, 0, 1);
        if (coneAngle > 0) {
            // Uniform over the cone's cross-section: polar angle grows with sqrt.
            Random& rng = engine().random();
            // A draw of 0.25 in a 25 degree cone gives 12.5 degrees: half the angle covers about a
            // quarter of the area.
            const float polar = glm::radians(coneAngle) * std::sqrt(rng.value());
            const float azimuth = glm::two_pi<float>() * rng.value();
            dir = Vec3(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar));
        }
        Particle p;
        p.position = origin;
        p.velocity = q * dir * startSpeed;
        p.lifetime = lifetime;
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleEmitter::advance(float dt) {
    if (dt <= 0) return;
    const Vec3 gravity(0, -9.81f * gravityModifier, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (endColor) p.color = lerp(startColor, *endColor, p.lifetime > 0 ? p.age / p.lifetime : 1.0f);
    }
    // Expired particles leave before the emission below, which frees their room under
    // maxParticles.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    emitCarry_ += emissionRate * dt;
    // At 10 per second and a 0.25 s step 2.5 are owed: 2 are emitted now and 0.5 waits for the
    // next step.
    const int due = static_cast<int>(std::floor(emitCarry_));
    emitCarry_ -= static_cast<float>(due);
    emit(due);
}

std::optional<Bounds> ParticleEmitter::worldBounds() const {
    if (particles_.empty()) return std::nullopt;
    Bounds b = Bounds::fromPoint(particles_.front().position);
    float size = 0;
    for (const Particle& p : particles_) {
        b.encapsulate(p.position);
        size = std::max(size, p.size);
    }
    b.grow(size * 0.5f);
    return b;
}

}  // namespace eng

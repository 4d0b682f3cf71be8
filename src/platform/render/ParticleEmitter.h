#pragma once
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace eng {

// Simple world-space particles (an exhaust flame, pop-up sparkles). While
// playing it emits `emissionRate` particles per second of game time from its
// object's position along the object's forward axis, spread inside a cone;
// each lives `lifetime` seconds. Stopping ends emission and lets the live
// particles run out. Directions are drawn from the engine's generator.
class ParticleEmitter : public Renderer {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };

    float emissionRate = 10.0f;  // per second
    float lifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    // When set, a particle's colour runs from startColor to this over its life.
    std::optional<Color> endColor;
    float coneAngle = 25.0f;      // degrees from the forward axis; 0 = straight
    float gravityModifier = 0.0f; // times 9.81 m/s² downward
    int maxParticles = 1000;
    bool playOnAwake = true;      // play each time it becomes active

    void play();
    // Stops emitting; with clearParticles the live particles go too.
    void stop(bool clearParticles = false);
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    // Emits count particles at once (playing or not).
    void emit(int count);
    void clear() { particles_.clear(); }

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t particleCount() const { return particles_.size(); }

    // The live particles' box widened by half the largest size; none without particles.
    std::optional<Bounds> worldBounds() const override;

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    // Once per frame with the scaled frame time.
    void advance(float dt);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitCarry_ = 0;  // fraction of a particle owed
};

}  // namespace eng

#pragma once
namespace eng {
class Engine;
// Bodies, box colliders, contacts and ray tests. (Stub until the physics pass lands.)
class Physics {
public:
    explicit Physics(Engine& engine) : engine_(engine) {}
    // One fixed step: integrate velocities, apply constraints, report new contacts.
    void step(float dt);
private:
    Engine& engine_;
};
struct Contact {};
}  // namespace eng

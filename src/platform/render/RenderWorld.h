#pragma once
namespace eng {
class Engine;
class RenderWorld {
public:
    explicit RenderWorld(Engine& engine) : engine_(engine) {}
    // Visibility from camera frusta; drives onBecameInvisible / onBecameVisible.
    void updateVisibility();
    // Hands the frame to the attached renderer backend, if any.
    void draw();
private:
    Engine& engine_;
};
}  // namespace eng

#pragma once
namespace eng {
class Engine;
class Input {
public:
    explicit Input(Engine& engine) : engine_(engine) {}
    // Polls the input source into this frame's state (frame step 1).
    void beginFrame(float unscaledDt);
    // Clears per-frame edges after the frame.
    void endFrame();
private:
    Engine& engine_;
};
}  // namespace eng

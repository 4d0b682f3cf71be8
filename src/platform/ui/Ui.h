#pragma once
namespace eng {
class Engine;
struct GuiEvent {};
class Ui {
public:
    explicit Ui(Engine& engine) : engine_(engine) {}
    // Dispatches this frame's pointer presses to click receivers (frame step 1).
    void processInput();
    // The immediate-mode pass: onGui on every component with this frame's events (frame step 7).
    void guiPass();
private:
    Engine& engine_;
};
}  // namespace eng

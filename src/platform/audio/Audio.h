#pragma once
namespace eng {
class Engine;
class Audio {
public:
    explicit Audio(Engine& engine) : engine_(engine) {}
    // Pushes source state to the device once per frame.
    void update();
private:
    Engine& engine_;
};
}  // namespace eng

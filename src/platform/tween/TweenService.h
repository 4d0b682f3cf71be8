#pragma once
namespace eng {
class Engine;
class TweenService {
public:
    explicit TweenService(Engine& engine) : engine_(engine) {}
    // Advances running tweens: game-time ones by scaledDt, unscaled ones by unscaledDt.
    void update(float scaledDt, float unscaledDt);
private:
    Engine& engine_;
};
}  // namespace eng

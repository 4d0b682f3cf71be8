/*
 * Keeps one focused receiver and moves it with keys. Each update asks Ui afresh which receivers a
 * tap could reach, then works in a fixed order: key moves, replacing a focus that is no longer
 * reachable, the press, and last the back key. Moves and replacements both go through move(), and
 * shown_ decides whether the focus is highlighted or only remembered.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace eng {

// Holds a plain pointer, so lists of these are gathered anew for each use and not kept.
struct FocusNavigator::Candidate {
    GameObject* object;
    Rect rect;
};

void FocusNavigator::onEnable() {
    if (gamepadBIsBack) engine().input().setGamepadBIsBack(true);
    shown_ = focusAtOnce;
}

void FocusNavigator::onDisable() {
    if (gamepadBIsBack) engine().input().setGamepadBIsBack(false);
    // Another navigator may have highlighted its own receiver by now; only a highlight on this
    // one's focus is taken away.
    if (engine().ui().focusHighlight() == focused_.get()) engine().ui().setFocusHighlight(nullptr);
    focused_ = Ref<GameObject>();
    shown_ = false;
}

std::vector<FocusNavigator::Candidate> FocusNavigator::candidates() {
    std::vector<Candidate> out;
    for (const Ui::Reachable& r : engine().ui().reachableReceivers()) {
        bool named = namePrefixes.empty();
        // A name shorter than the prefix never matches, since compare() then sees unequal lengths.
        for (const std::string& p : namePrefixes)
            if (r.object->name().compare(0, p.size(), p) == 0) named = true;
        if (named) out.push_back({r.object, r.rect});
    }
    return out;
}

void FocusNavigator::focus(GameObject* object) {
    focused_ = Ref<GameObject>(object);
    engine().ui().setFocusHighlight(shown_ ? object : nullptr);
}

GameObject* FocusNavigator::move(int x, int y) {
    // Must come before focus(), which reads it to choose whether to highlight.
    shown_ = true;
    const std::vector<Candidate> all = candidates();
    const Candidate* current = nullptr;
    for (const Candidate& c : all)
        if (c.object == focused_.get()) current = &c;
    // With no reachable focus the direction is ignored and the step only picks a start.
    if (!current) {
        // Reading order: the highest row first (centres within half a height
        // share a row), then the leftmost.
        const Candidate* first = nullptr;
        for (const Candidate& c : all) {
            if (!first) {
                first = &c;
                continue;
            }
            const float dy = c.rect.center().y - first->rect.center().y;
            // With y up, a larger dy is higher. Two heights of 40 give a row of 20: a centre 15
            // higher shares the row and is judged by x, one 25 higher wins outright.
            const float row = 0.5f * std::max(c.rect.height, first->rect.height);
            if (dy > row || (std::fabs(dy) <= row && c.rect.center().x < first->rect.center().x)) first = &c;
        }
        for (const Candidate& c : all)
            if (!firstReceiver.empty() && c.object->name() == firstReceiver) first = &c;
        focus(first ? first->object : nullptr);
        return focused_.get();
    }
    std::vector<Vec2> points;
    points.reserve(all.size());
    for (const Candidate& c : all) points.push_back(c.rect.center());
    const int best = nearestInDirection(points, static_cast<std::size_t>(current - all.data()), x, y);
    // With nothing in that direction the focus stays where it is.
    focus(best >= 0 ? all[static_cast<std::size_t>(best)].object : current->object);
    return focused_.get();
}

int FocusNavigator::nearestInDirection(const std::vector<Vec2>& points, std::size_t from, int x, int y) {
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == from) continue;
        const Vec2 d = points[i] - points[from];
        const float along = d.x * static_cast<float>(x) + d.y * static_cast<float>(y);
        // A direction of (0, 0) makes this 0 for every point, so move(0, 0) keeps a reachable
        // focus and merely shows it.
        if (along <= 1) continue;
        const float across = std::fabs(d.x * static_cast<float>(y) - d.y * static_cast<float>(x));
        // Going right from the origin, (100, 0) scores 100 and (60, 50) scores 60 + 2 * 50 = 160,
        // so the straighter point wins though it is farther along.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Looks the focus up among the candidates again, so one that has since been covered is not tapped.
bool FocusNavigator::press() {
    GameObject* target = focused_.get();
    if (!target) return false;
    for (const Candidate& c : candidates())
        if (c.object == target) return engine().ui().tap(*target);
    return false;
}

void FocusNavigator::onUpdate() {
    Input& in = engine().input();
    // Repeated each update, so if another navigator's onDisable() turns the mapping off, it is
    // back at this one's next update.
    if (gamepadBIsBack) in.setGamepadBIsBack(true);
    if (in.pointerDown() || in.touchCount() > 0) {
        // A pointer user sees no focus outline.
        shown_ = false;
        engine().ui().setFocusHighlight(nullptr);
    }
    // The pad's A and B also hold Up and Down for driving; their presses are not moves.
    const bool padButton = in.getKeyDown(Key::GamepadA) || in.getKeyDown(Key::GamepadB);
    int x = 0, y = 0;
    if (in.getKeyDown(Key::Left) || in.getKeyDown(Key::GamepadLeft)) x = -1;
    if (in.getKeyDown(Key::Right) || in.getKeyDown(Key::GamepadRight)) x = 1;
    if ((in.getKeyDown(Key::Up) && !padButton) || in.getKeyDown(Key::GamepadUp)) y = 1;
    if ((in.getKeyDown(Key::Down) && !padButton) || in.getKeyDown(Key::GamepadDown)) y = -1;
    if (x != 0 || y != 0) move(x, y);

    // The focus moves on when its receiver goes (its panel closed or covered).
    if (shown_) {
        bool reachable = false;
        if (focused_)
            for (const Candidate& c : candidates())
                if (c.object == focused_.get()) reachable = true;
        if (!reachable) {
            focused_ = Ref<GameObject>();
            move(0, 0);
        }
    }
    const bool pressed = in.getKeyDown(Key::Enter) || in.getKeyDown(Key::GamepadA) ||
                         (pressKey != Key::Unknown && in.getKeyDown(pressKey));
    if (pressed) {
        // While the focus is hidden, the first press only reveals it; the next one taps.
        if (!shown_ || !focused_) move(0, 0);
        else press();
    }
    if (!backReceiver.empty() && in.backKeyDown())
        for (const Candidate& c : candidates())
            if (c.object->name() == backReceiver) {
                // The tap runs callbacks that may destroy other candidates, so the loop ends here
                // without touching them.
                engine().ui().tap(*c.object);
                break;
            }
}

}  // namespace eng

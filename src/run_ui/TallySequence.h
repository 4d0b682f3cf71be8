#pragma once
#include <functional>
#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {
class Text;
class TextMesh;
class TweenService;
}  // namespace eng

// The end-of-run tally both tallies play (the panel one of UiGamePlay and the
// classic EndScoreDisplayer), step by step with its timing:
//   Open         the buttons wait out of view, the run's cash is paid at once
//                (the balance shows what it was before), the figures read
//                "0"; 0.8 s later
//   Distance     the record check, the score and the distance; 0.3 s later
//   HighSpeed    the high-speed time; 0.3 s later
//   Overtakes    the overtakes; 0.3 s later
//   Checkpoints  the checkpoints, then after 0.5 s the cash counts up for 0.5 s
//                (CashCounted each time, the balance with it), and then
//   Buttons      the run statistics are cleared and the buttons slide back.
// Every step after the first is a timed call by name on the owning tally (the
// names it exposes, in Steps), so a step runs only while its owner lives.
class TallySequence {
public:
    // A label of either toolkit, a 2D text or a 3D text; empty when the scene has none.
    struct Label {
        eng::Ref<eng::Text> text;
        eng::Ref<eng::TextMesh> mesh;

        Label() = default;
        Label(eng::Ref<eng::Text> t) : text(std::move(t)) {}
        Label(eng::Ref<eng::TextMesh> m) : mesh(std::move(m)) {}

        explicit operator bool() const;
        void set(const std::string& value) const;
        const std::string& get() const;
        // Colour tween towards red, with the tween service's default easing.
        void tweenToRed(eng::TweenService& tweens, float duration, float delay) const;
    };

    // The labels a tally writes.
    struct Labels {
        Label cash;           // counted up; "0" and turning red at the opening
        Label balance;        // the coin balance after payment
        Label score;
        Label distance;       // written at its step and turning red
        Label distanceShown;  // "0" at the opening, a copy of `distance` after its step
        Label distanceCash;
        Label highSpeed;
        Label highSpeedCash;
        Label overtakes;      // "0" at the opening
        Label overtakesCash;
        Label checkpoints;
        Label checkpointsCash;
    };

    // The names under which the owner exposes its steps.
    struct Steps {
        const char* distance;
        const char* highSpeed;
        const char* overtakes;
        const char* checkpoints;
    };

    // `push`: how far the buttons wait out of view along their own x (the
    // main-menu button the other way); `balanceKey`: the saved balance paid into.
    static void Open(eng::Component& owner, const Labels& labels, const Steps& steps, const eng::Ref<eng::GameObject>& againButton,
                     const eng::Ref<eng::GameObject>& menuButton, float push, const char* balanceKey);
    // `showRecord` runs when the run's score beats the level's best.
    static void Distance(eng::Component& owner, const Labels& labels, const Steps& steps,
                         const std::function<void()>& showRecord);
    static void HighSpeed(eng::Component& owner, const Labels& labels, const Steps& steps);
    static void Overtakes(eng::Component& owner, const Labels& labels, const Steps& steps);
    // Counts from `from` to the run's cash; the owner's callbacks check that it still lives.
    static void Checkpoints(eng::Component& owner, const Labels& labels, float from, std::function<void(float)> counted,
                            std::function<void()> done);
    // The cash so far, and the balance it has reached on its way to the paid one.
    static void CashCounted(eng::Component& owner, const Labels& labels, float value, const char* balanceKey);
    static void Buttons(eng::Component& owner, const eng::Ref<eng::GameObject>& againButton, const eng::Vec3& againHome,
                        const eng::Ref<eng::GameObject>& menuButton, const eng::Vec3& menuHome);
};

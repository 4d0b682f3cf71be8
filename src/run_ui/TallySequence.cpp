/*
 * Holds the stateless steps of an end-of-run tally, working on labels and a component passed in by
 * the caller. Open pays the cash and starts the timers; Distance, HighSpeed, Overtakes and
 * Checkpoints fill in figures, the first three also scheduling the next step. Checkpoints starts
 * the cash count, whose callbacks are expected to lead to CashCounted and Buttons. The run figures
 * come from GamePlayController's statics, so they must stay unchanged until the last step.
 */
#include "run_ui/TallySequence.h"

#include "data/HighScore.h"
#include "data/IfPresent.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "platform/tween/TweenService.h"
#include "run/GamePlayController.h"
#include "run_ui/TallyReset.h"
#include "run_ui/TallyText.h"
#include "sound/SoundController.h"

namespace {

// Along the object's own x axis, in its parent's units.
void pushAlongX(const eng::Ref<eng::GameObject>& object, float amount) {
    if (!object) return;
    eng::Transform& t = object->transform();
    // Rotating the offset by the local rotation makes it follow the object's own axis: turned 90
    // degrees about z, a push of 40 moves it along the parent's y.
    t.setLocalPosition(t.localPosition() + t.localRotation() * eng::Vec3(amount, 0, 0));
}

// Can be null, so callers test the result and the tally goes on without sound.
SoundController* sounds() { return SoundController::Static.get(); }

void coinHit() {
    if (SoundController* s = sounds()) s->playCoinHit();
}

// Label::get returns a reference, so the empty case needs a string that outlives the call.
const std::string kNoText;

}  // namespace

// ---------------------------------------------------------------- labels

TallySequence::Label::operator bool() const { return text || mesh; }

void TallySequence::Label::set(const std::string& value) const {
    setText(text, value);
    setText(mesh, value);
}

// When both kinds of text are present, the UI text wins, although set writes to both.
const std::string& TallySequence::Label::get() const {
    if (text) return text->text();
    if (mesh) return mesh->text;
    return kNoText;
}

// The callbacks capture their own Ref to the text, not this Label, because a Label may be part of
// a temporary that is gone before the tween runs. Each call tests the Ref again.
void TallySequence::Label::tweenToRed(eng::TweenService& tweens, float duration, float delay) const {
    if (text) {
        eng::Ref<eng::Text> label = text;
        tweens
            .color(
                eng::Ref<eng::Object>(text.get()), [label] { return label ? label->color() : eng::Color::red(); },
                [label](const eng::Color& c) {
                    if (label) label->setColor(c);
                },
                eng::Color::red(), duration)
            .delay(delay);
    } else if (mesh) {
        eng::Ref<eng::TextMesh> label = mesh;
        tweens
            .color(
                eng::Ref<eng::Object>(mesh.get()), [label] { return label ? label->color : eng::Color::red(); },
                [label](const eng::Color& c) {
                    if (label) label->color = c;
                },
                eng::Color::red(), duration)
            .delay(delay);
    }
}

// ---------------------------------------------------------------- steps

void TallySequence::Open(eng::Component& owner, const Labels& labels, const Steps& steps,
                         const eng::Ref<eng::GameObject>& againButton, const eng::Ref<eng::GameObject>& menuButton,
                         float push, const char* balanceKey) {
    // Out of view until the tally ends.
    pushAlongX(againButton, push);
    // The opposite sign sends the two buttons out on opposite sides when their local axes agree.
    pushAlongX(menuButton, -push);

    labels.cash.set("0");
    labels.distanceShown.set("0");
    labels.overtakes.set("0");

    // With the later 0.3 s waits, the steps fall at about 0.8, 1.1, 1.4 and 1.7 s after opening.
    owner.invoke(steps.distance, 0.8f);
    labels.cash.tweenToRed(owner.engine().tweens(), 1.0f, 1.2f);

    // The cash is paid at once, before any figure is revealed.
    eng::PrefStore& prefs = owner.engine().prefs();
    // Added to what the store holds, so runs sharing the store all count.
    prefs.addInt(balanceKey, GamePlayController::totalCash);
    // Shown before this run's cash: the balance counts up with the cash and
    // ends at the stored figure.
    labels.balance.set(TallyText::Int(prefs.getInt(balanceKey, 0) - GamePlayController::totalCash));

    if (SoundController* s = sounds()) {
        setActive(s->BgSoundsObj, false);
        s->PlayCarCrashSound();
    }
}

// Submit stands first in the condition, so the score is submitted even when showRecord is empty.
void TallySequence::Distance(eng::Component& owner, const Labels& labels, const Steps& steps,
                             const std::function<void()>& showRecord) {
    eng::Engine& engine = owner.engine();
    // A tie is not a record; the best is stored truncated.
    if (HighScore::Submit(engine.prefs(), engine.scenes().activeName(), GamePlayController::finalScore) && showRecord)
        showRecord();

    labels.score.set(TallyText::Fixed(GamePlayController::finalScore, 0));
    labels.distance.set(TallyText::Fixed(GamePlayController::distanceTravelled, 2) + "Km");
    // Copies the finished text, unit included, for callers that show the distance in a second
    // label.
    if (labels.distanceShown && labels.distance) labels.distanceShown.set(labels.distance.get());
    labels.distanceCash.set(TallyText::Int(GamePlayController::distanceCash));
    coinHit();
    labels.distance.tweenToRed(engine.tweens(), 1.0f, 0.0f);
    owner.invoke(steps.highSpeed, 0.3f);
}

void TallySequence::HighSpeed(eng::Component& owner, const Labels& labels, const Steps& steps) {
    coinHit();
    labels.highSpeed.set(TallyText::Fixed(GamePlayController::totalHighSpeed, 2) + "'s");
    labels.highSpeedCash.set(TallyText::Int(GamePlayController::highSpeedCash));
    owner.invoke(steps.overtakes, 0.3f);
}

void TallySequence::Overtakes(eng::Component& owner, const Labels& labels, const Steps& steps) {
    coinHit();
    labels.overtakes.set(TallyText::Plain(GamePlayController::totalOvertakes));
    labels.overtakesCash.set(TallyText::Int(GamePlayController::overtakesCash));
    owner.invoke(steps.checkpoints, 0.3f);
}

void TallySequence::Checkpoints(eng::Component& owner, const Labels& labels, float from, std::function<void(float)> counted,
                                std::function<void()> done) {
    coinHit();
    labels.checkpoints.set(TallyText::Int(GamePlayController::checkpointsCount));
    labels.checkpointsCash.set(TallyText::Int(GamePlayController::checkpointsCash));

    // The half-second delay leaves the last figures on screen before the count starts. The tween
    // is tied to the owner's game object, and done runs when it completes.
    owner.engine()
        .tweens()
        .value(eng::Ref<eng::Object>(&owner.gameObject()), from, static_cast<float>(GamePlayController::totalCash), 0.5f,
               std::move(counted))
        .ease(eng::Ease::InOutCubic)
        .delay(0.5f)
        .onComplete(std::move(done));
}

// Relies on Open having already paid the cash. With 1250 stored and a run cash of 250, the
// starting balance is 1000; a counted value of 100 shows 1100, and the full 250 shows 1250.
void TallySequence::CashCounted(eng::Component& owner, const Labels& labels, float value, const char* balanceKey) {
    const int counted = TallyText::RoundToInt(value);
    labels.cash.set(TallyText::Int(counted));
    const int before = owner.engine().prefs().getInt(balanceKey, 0) - GamePlayController::totalCash;
    labels.balance.set(TallyText::Int(before + counted));
    // Plays on each update of the count, not once per coin.
    if (SoundController* s = sounds()) s->playCoinHit2();
}

void TallySequence::Buttons(eng::Component& owner, const eng::Ref<eng::GameObject>& againButton, const eng::Vec3& againHome,
                            const eng::Ref<eng::GameObject>& menuButton, const eng::Vec3& menuHome) {
    // Belongs in this last step: clearing sooner would make the distance, high-speed, overtake and
    // checkpoint cash labels show zero.
    TallyReset::ClearRunStatistics();

    if (SoundController* s = sounds()) s->PlaySlider();

    eng::TweenService& tweens = owner.engine().tweens();
    if (againButton) tweens.moveLocal(*againButton, againHome, 0.5f).ease(eng::Ease::InOutBounce);
    // The 0.6 s delay starts this slide just after the other button's 0.5 s slide has ended.
    if (menuButton) tweens.moveLocal(*menuButton, menuHome, 0.5f).ease(eng::Ease::InOutBounce).delay(0.6f);
}

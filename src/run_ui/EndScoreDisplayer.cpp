#include "run_ui/EndScoreDisplayer.h"

#include "run_ui/TallyReset.h"

#include <string>

#include "data/HighScore.h"
#include "platform/engine/Engine.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/TweenService.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "run_ui/TallyText.h"
#include "sound/SoundController.h"

namespace {

void setText(const eng::Ref<eng::TextMesh>& text, const std::string& value) {
    if (text) text->text = value;
}

// Colour tween of a 3D text towards red, with the tween service's default easing.
void tweenToRed(eng::TweenService& tweens, const eng::Ref<eng::TextMesh>& text, float duration, float delay) {
    if (!text) return;
    eng::Ref<eng::TextMesh> label = text;
    tweens
        .color(
            eng::Ref<eng::Object>(text.get()), [label] { return label ? label->color : eng::Color::red(); },
            [label](const eng::Color& c) {
                if (label) label->color = c;
            },
            eng::Color::red(), duration)
        .delay(delay);
}

// Along the object's own x axis, in its parent's units.
void pushAlongX(const eng::Ref<eng::GameObject>& object, float amount) {
    if (!object) return;
    eng::Transform& t = object->transform();
    t.setLocalPosition(t.localPosition() + t.localRotation() * eng::Vec3(amount, 0, 0));
}

SoundController* sounds() { return SoundController::Static.get(); }

}  // namespace

EndScoreDisplayer::EndScoreDisplayer() {
    expose("startDistanceCount", [this] { startDistanceCount(); });
    expose("HighSpeed", [this] { HighSpeed(); });
    expose("ShowOvertakes", [this] { ShowOvertakes(); });
    expose("ShowCheckpoints", [this] { ShowCheckpoints(); });
    expose("showButtons", [this] { showButtons(); });
}

void EndScoreDisplayer::onEnable() {
    // Home positions are taken afresh at each activation.
    if (playAgainButton) originalPositions[0] = playAgainButton->transform().localPosition();
    if (mainMenuButton) originalPositions[1] = mainMenuButton->transform().localPosition();

    pushAlongX(playAgainButton, 40);
    pushAlongX(mainMenuButton, -40);

    setText(cashText, "0");
    setText(distancetext, "0");
    setText(OvertakesText, "0");

    invoke("startDistanceCount", 0.8f);
    tweenToRed(engine().tweens(), cashText, 1.0f, 1.2f);

    // The cash is paid at once, before any figure is revealed.
    eng::PrefStore& prefs = engine().prefs();
    // Added to what the store holds, so runs sharing the store all count.
    prefs.addInt("TotalCoins", GamePlayController::totalCash);
    setText(availableCashText, TallyText::Int(prefs.getInt("TotalCoins", 0)));

    if (SoundController* s = sounds()) {
        if (s->BgSoundsObj) s->BgSoundsObj->setActive(false);
        s->PlayCarCrashSound();
    }
}

void EndScoreDisplayer::startDistanceCount() {
    // A tie is not a record; the best is stored truncated.
    if (HighScore::Submit(engine().prefs(), engine().scenes().activeName(), GamePlayController::finalScore)) {
        if (NewSticker) {
            NewSticker->setActive(true);
            engine().tweens().scale(*NewSticker, eng::Vec3(0.8f, 0.8f, 0.8f), 0.5f);
        }
    }

    setText(scoreText, TallyText::Fixed(GamePlayController::finalScore, 0));
    setText(distancetext, TallyText::Fixed(GamePlayController::distanceTravelled, 2) + "Km");
    setText(distanceTextCash, TallyText::Int(GamePlayController::distanceCash));
    if (SoundController* s = sounds()) s->playCoinHit();
    tweenToRed(engine().tweens(), distancetext, 1.0f, 0.0f);
    invoke("HighSpeed", 0.3f);
}

void EndScoreDisplayer::HighSpeed() {
    if (SoundController* s = sounds()) s->playCoinHit();
    setText(highSpeedText, TallyText::Fixed(GamePlayController::totalHighSpeed, 2) + "'s");
    setText(highspeedTextCash, TallyText::Int(GamePlayController::highSpeedCash));
    invoke("ShowOvertakes", 0.3f);
}

void EndScoreDisplayer::ShowOvertakes() {
    if (SoundController* s = sounds()) s->playCoinHit();
    setText(OvertakesText, TallyText::Plain(GamePlayController::totalOvertakes));
    setText(overtakesTextCash, TallyText::Int(GamePlayController::overtakesCash));
    invoke("ShowCheckpoints", 0.3f);
}

void EndScoreDisplayer::ShowCheckpoints() {
    if (SoundController* s = sounds()) s->playCoinHit();
    setText(CheckpointsText, TallyText::Int(GamePlayController::checkpointsCount));
    setText(CheckpointsTextCash, TallyText::Int(GamePlayController::checkpointsCash));

    eng::Ref<EndScoreDisplayer> self(this);
    engine()
        .tweens()
        .value(eng::Ref<eng::Object>(&gameObject()), coins, static_cast<float>(GamePlayController::totalCash), 0.5f,
               [self](float v) {
                   if (self) self->changeCashText(v);
               })
        .ease(eng::Ease::InOutCubic)
        .delay(0.5f)
        .onComplete([self] {
            if (self) self->showButtons();
        });
}

void EndScoreDisplayer::changeCashText(float newValue) {
    setText(cashText, TallyText::Int(TallyText::RoundToInt(newValue)));
    if (SoundController* s = sounds()) s->playCoinHit2();
}

void EndScoreDisplayer::showButtons() {
    TallyReset::ClearRunStatistics();

    if (SoundController* s = sounds()) s->PlaySlider();

    eng::TweenService& tweens = engine().tweens();
    if (playAgainButton)
        tweens.moveLocal(*playAgainButton, originalPositions[0], 0.5f).ease(eng::Ease::InOutBounce);
    if (mainMenuButton)
        tweens.moveLocal(*mainMenuButton, originalPositions[1], 0.5f).ease(eng::Ease::InOutBounce).delay(0.6f);
}

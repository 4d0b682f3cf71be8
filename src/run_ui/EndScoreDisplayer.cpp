/*
 * Runs the tally as a chain of named timers over the shared TallySequence steps. onEnable opens
 * it, each step schedules the next by name, and the last one starts a cash count that feeds
 * changeCashText and ends in showButtons. This class supplies the labels, the buttons and their
 * home positions.
 */
#include "run_ui/EndScoreDisplayer.h"

#include "data/Prefs.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenService.h"
#include "run_ui/TallySequence.h"

namespace {

// Each name must match one passed to expose in the constructor, since the steps are invoked by
// these strings.
const TallySequence::Steps kSteps{"startDistanceCount", "HighSpeed", "ShowOvertakes", "ShowCheckpoints"};

}  // namespace

EndScoreDisplayer::EndScoreDisplayer() {
    expose("startDistanceCount", [this] { startDistanceCount(); });
    expose("HighSpeed", [this] { HighSpeed(); });
    expose("ShowOvertakes", [this] { ShowOvertakes(); });
    expose("ShowCheckpoints", [this] { ShowCheckpoints(); });
    expose("showButtons", [this] { showButtons(); });
}

// distance and distanceShown are the same text here, so the "0" written at opening is later
// replaced by the distance itself.
TallySequence::Labels EndScoreDisplayer::labels() const {
    TallySequence::Labels l;
    l.cash = cashText;
    l.balance = availableCashText;
    l.score = scoreText;
    l.distance = distancetext;
    l.distanceShown = distancetext;
    l.distanceCash = distanceTextCash;
    l.highSpeed = highSpeedText;
    l.highSpeedCash = highspeedTextCash;
    l.overtakes = OvertakesText;
    l.overtakesCash = overtakesTextCash;
    l.checkpoints = CheckpointsText;
    l.checkpointsCash = CheckpointsTextCash;
    return l;
}

void EndScoreDisplayer::onEnable() {
    // Home positions are taken afresh at each activation.
    if (playAgainButton) originalPositions[0] = playAgainButton->transform().localPosition();
    if (mainMenuButton) originalPositions[1] = mainMenuButton->transform().localPosition();
    // Must follow the reads above: Open moves the buttons 40 units away, and showButtons slides
    // them back to the stored positions.
    TallySequence::Open(*this, labels(), kSteps, playAgainButton, mainMenuButton, 40, Prefs::TotalCoins);
}

void EndScoreDisplayer::startDistanceCount() {
    // Capturing plain this is enough because Distance calls the function before it returns and
    // does not keep it.
    TallySequence::Distance(*this, labels(), kSteps, [this] {
        if (!NewSticker) return;
        NewSticker->setActive(true);
        engine().tweens().scale(*NewSticker, eng::Vec3(0.8f, 0.8f, 0.8f), 0.5f);
    });
}

void EndScoreDisplayer::HighSpeed() { TallySequence::HighSpeed(*this, labels(), kSteps); }

void EndScoreDisplayer::ShowOvertakes() { TallySequence::Overtakes(*this, labels(), kSteps); }

void EndScoreDisplayer::ShowCheckpoints() {
    // The tween calls these functions after this method has returned, so they hold a Ref and test
    // it in case the component has gone.
    eng::Ref<EndScoreDisplayer> self(this);
    TallySequence::Checkpoints(
        *this, labels(), coins,
        [self](float v) {
            if (self) self->changeCashText(v);
        },
        [self] {
            if (self) self->showButtons();
        });
}

void EndScoreDisplayer::changeCashText(float newValue) {
    TallySequence::CashCounted(*this, labels(), newValue, Prefs::TotalCoins);
}

void EndScoreDisplayer::showButtons() {
    TallySequence::Buttons(*this, playAgainButton, originalPositions[0], mainMenuButton, originalPositions[1]);
}

#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "run_ui/TallySequence.h"

namespace eng {
class TextMesh;
}

// The classic end-of-run tally, on the end-of-run menu object. Each time the
// object becomes active it pays the run's cash into the coin balance, reveals
// the run's figures one after another, counts the cash up and slides the
// play-again and main-menu buttons in.
class EndScoreDisplayer : public eng::Component {
public:
    // Scene references (3D texts and objects).
    eng::Ref<eng::TextMesh> cashText;             // the counted-up run cash
    eng::Ref<eng::TextMesh> distancetext;
    eng::Ref<eng::TextMesh> highSpeedText;
    eng::Ref<eng::TextMesh> OvertakesText;
    eng::Ref<eng::TextMesh> overtakesTextCash;
    eng::Ref<eng::TextMesh> CheckpointsText;
    eng::Ref<eng::TextMesh> CheckpointsTextCash;
    eng::Ref<eng::TextMesh> distanceTextCash;
    eng::Ref<eng::TextMesh> highspeedTextCash;
    eng::Ref<eng::TextMesh> scoreText;
    eng::Ref<eng::TextMesh> availableCashText;    // coin balance after payment
    // Start of the count-up; never assigned.
    float coins = 0;
    eng::Ref<eng::GameObject> playAgainButton;
    eng::Ref<eng::GameObject> mainMenuButton;
    // [0] play-again, [1] main-menu button: local positions at each activation.
    std::array<eng::Vec3, 2> originalPositions{};
    eng::Ref<eng::GameObject> NewSticker;         // new-record sticker

    EndScoreDisplayer();

    // The tally opens each time the object becomes active.
    void onEnable() override;

private:
    // The scene's labels, as the shared tally writes them.
    TallySequence::Labels labels() const;

    void startDistanceCount();
    void HighSpeed();
    void ShowOvertakes();
    void ShowCheckpoints();
    void changeCashText(float newValue);
    void showButtons();
};

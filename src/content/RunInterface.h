#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace eng {
class Engine;
class TextMesh;
}  // namespace eng

class UiGamePlay;

namespace content {

class ContentLibrary;
class ObjectBuilder;

// The run's two displays: the in-world head-up texts that ride in front of
// the chase camera, and the panel interface (canvas) with UiGamePlay.
class RunInterface {
public:
    // The head-up texts and badges the run controller writes.
    struct HeadUp {
        eng::Ref<eng::GameObject> inGameUI, HighSpeedUi, OvertakesUi;
        eng::Ref<eng::TextMesh> distanceText, distanceTextOut, speedText, speedTextOut, gameOverTxt, scoreText,
            scoreTextOut, overtakesText, highSpeedText, highSpeedTextOut, textKmh, textM;
    };

    // Under the camera; the group starts hidden until the run starts.
    static HeadUp buildHeadUp(ObjectBuilder& camera, ContentLibrary& library);

    // The canvas "UiGamePlay" with every panel, button, text and control, and
    // the interim button wiring. Returns the panel controller.
    static UiGamePlay& buildPanels(eng::Engine& engine);
};

}  // namespace content

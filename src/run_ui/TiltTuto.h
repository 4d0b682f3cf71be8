#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

// The tilt-steering tutorial of the classic run, shown on the first three
// runs ("tiltPlayTimes"): the overlay is removed after 3 s (at once from the
// fourth run), its text pops up after 1 s, and its removal sends
// "OnGameStart" to "GameController", which starts the run.
class TiltTuto : public eng::Component {
public:
    eng::Ref<eng::GameObject> description;
    eng::Vec3 originalScale{1, 1, 1};

    void onEnable() override;
    void onStart() override;
    void onDisable() override;
};

#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The splash scene: fades the logo in and goes on to the menu scene after
// 2 s, or at once while the pointer is held. The back key quits.
class SpalshScreen : public eng::Component {
public:
    // Faded in from its scene alpha to 1 (an image or an opacity group on it).
    eng::Ref<eng::GameObject> logo;

    SpalshScreen();

    void onStart() override;
    void onUpdate() override;

    void loadMenuLevel();
};

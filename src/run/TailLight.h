#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// Lights the brake lights while a keyboard brake key is held.
class TailLight : public eng::Component {
public:
    eng::Ref<eng::GameObject> Target;  // carries the brake-light renderer

    void onUpdate() override;
};

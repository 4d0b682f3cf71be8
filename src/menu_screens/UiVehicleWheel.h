#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace eng {
class Image;
}

// A wheel-set button of the panel main menu. Its position under its parent
// is the wheel entry it stands for.
class UiVehicleWheel : public eng::Component {
public:
    // The wheel picture.
    eng::Ref<eng::Image> ImgWheel;
    // Shown while the set is not owned.
    eng::Ref<eng::GameObject> PriceTag;
};

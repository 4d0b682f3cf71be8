#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace eng {
class Image;
}

// A paint button of the panel main menu. Its position under its parent is
// the paint entry it stands for.
class UiVehicleColor : public eng::Component {
public:
    // The swatch.
    eng::Ref<eng::Image> ImgColor;
    // Shown while the paint is not owned.
    eng::Ref<eng::GameObject> PriceTag;
};

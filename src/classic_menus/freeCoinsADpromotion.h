#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {
class Camera;
}

// The free-coins offer screen the garage opens when coins are short:
// "GETMORE" goes on to the coin store screen, "BACK" returns to the garage;
// either way the offer hides itself. Other names do nothing.
class freeCoinsADpromotion : public eng::Component {
public:
    eng::Ref<eng::GameObject> InAppPurchaseMenu;
    eng::Ref<eng::GameObject> carSelectionMenu;
    eng::Ref<eng::Camera> uiCamera;

    void onUpdate() override;
    void MouseUp(const eng::Vec2& position);
};

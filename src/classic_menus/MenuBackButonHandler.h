#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The back key (Escape) on the classic screens: from the garage to the main
// menu, from the level selection to the garage; nothing while the purchase
// pop-up is open or on the main menu.
class MenuBackButonHandler : public eng::Component {
public:
    eng::Ref<eng::GameObject> buyPopUpObj;
    eng::Ref<eng::GameObject> menuObj;
    eng::Ref<eng::GameObject> levelSelectObj;
    eng::Ref<eng::GameObject> carSelectObj;

    void onStart() override;
    void onUpdate() override;
};

#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Camera;
}
namespace TamberAdScripts {
class AdHandler;
}

namespace content {

// The classic free-coins offer's rewarded button: the classic screens are 3D
// objects tapped through their camera, so a tap that lands on the trigger's
// plate is handed to the trigger as the click an interface button would get.
// Sits on the offer screen, so it listens only while the offer shows.
class ClassicAdButton : public eng::Component {
public:
    eng::Ref<eng::Camera> uiCamera;
    eng::Ref<TamberAdScripts::AdHandler> trigger;

    void onUpdate() override;
};

}  // namespace content

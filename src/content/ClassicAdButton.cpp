#include "content/ClassicAdButton.h"

#include "ads/AdHandler.h"
#include "classic_menus/MenuTap.h"
#include "classic_menus/MouseDrag.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace content {

void ClassicAdButton::onUpdate() {
    const eng::Input& in = engine().input();
    if (!in.pointerUp() || MouseDrag::isDrag) return;
    TamberAdScripts::AdHandler* h = trigger.get();
    if (!h || !h->gameObject().activeInHierarchy()) return;
    // The offer screen's own tap handling plays the click for any plate hit.
    if (MenuTap::hit(uiCamera, in.pointerPosition()) != &h->gameObject()) return;
    h->onPointerClick(eng::PointerEventData{});
}

}  // namespace content

/*
 * Turns the route table into click listeners once at start, so the table must be filled before
 * onStart; a click then applies its route through press.
 */
#include "content/RunButtonRoutes.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "run_ui/UiGamePlay.h"

namespace content {

void RunButtonRoutes::onStart() {
    if (bound_) return;
    bound_ = true;
    for (std::size_t i = 0; i < routes.size(); ++i) {
        eng::GameObject* button = routes[i].button.get();
        auto* click = button ? button->getComponent<eng::Button>() : nullptr;
        if (!click) {
            engine().log().error("RunButtonRoutes: route " + std::to_string(i) + " has no button");
            continue;
        }
        // Holds the index and reads the route at click time, so entries must not be removed or
        // reordered after binding.
        click->onClick.add(*this, [this, i] { press(routes[i]); });
    }
}

void RunButtonRoutes::press(const Route& route) {
    // Lists first, then the operation, as the routers do.
    for (const auto& o : route.show)
        if (o) o->setActive(true);
    // Runs second, so an object in both lists ends up inactive.
    for (const auto& o : route.hide)
        if (o) o->setActive(false);
    auto* ui = gameObject().getComponent<UiGamePlay>();
    if (ui && route.button) ui->FncBtnPress(route.button->transform());
}

}  // namespace content

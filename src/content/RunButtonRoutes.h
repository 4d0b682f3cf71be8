#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace content {

// The in-run buttons' wiring until the button routers take it over: each
// route shows and hides its objects, then hands the press to the in-run
// panel's FncBtnPress with the button's transform, as a router targeting the
// run screen would. Sits on the in-run interface root, next to UiGamePlay.
class RunButtonRoutes : public eng::Component {
public:
    struct Route {
        eng::Ref<eng::GameObject> button;
        std::vector<eng::Ref<eng::GameObject>> show;
        std::vector<eng::Ref<eng::GameObject>> hide;
    };

    std::vector<Route> routes;

    // Binds every route's button click. Runs once.
    void onStart() override;

    // What a click on the route's button does.
    void press(const Route& route);

private:
    bool bound_ = false;
};

}  // namespace content

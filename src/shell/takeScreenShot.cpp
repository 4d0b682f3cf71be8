#include "shell/takeScreenShot.h"

#include "data/Prefs.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/RenderWorld.h"
#include "platform/system/AppServices.h"

void takeScreenShot::onUpdate() {
    if (!engine().input().getKeyDown(eng::Key::G)) return;
    eng::AppServices& app = engine().app();
    app.setResolution(640, 1136, false);
    // The driver applies the size before the next frame, so this is still the old one.
    resolution = std::to_string(app.screenWidth()) + "X" + std::to_string(app.screenHeight());
    eng::PrefStore& prefs = engine().prefs();
    const int number = prefs.getInt(Prefs::number, 0);
    engine().render().captureScreenshot("ScreenShot-" + resolution + "-" + std::to_string(number) + ".png", 1);
    prefs.setInt(Prefs::number, number + 1);
}

/*
 * Builds a one-line JSON snapshot of the running game and hands it to a web page as a C string.
 * Each call reads the current values afresh from the engine, the car and the settings. In the
 * browser build the exported functions look up the current engine themselves, since the page has
 * no C++ object to pass, and turn null strings into empty ones.
 */
#include "shell/BrowserProbe.h"

#include <nlohmann/json.hpp>

#include "data/SO_MainManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/system/AppServices.h"
#include "platform/ui/Ui.h"
#include "run/AccelerationIndicator.h"
#include "run/CarController.h"
#include "run_ui/UiGamePlay.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

std::string BrowserProbe::state(eng::Engine& engine, const std::string& prefKey) {
    nlohmann::json out;
    out["scene"] = engine.scenes().activeName();
    out["frame"] = engine.time().frameCount();
    out["screen"] = {engine.app().screenWidth(), engine.app().screenHeight()};
    CarController* car = engine.findObjectOfType<CarController>();
    out["car"] = car != nullptr;
    // Speed and position are static and can be read with no car, so the null check is what makes
    // them 0 in a scene without one.
    out["speed"] = car ? CarController::actualSpeed : 0.0f;
    out["x"] = car ? CarController::thisPosition.x : 0.0f;
    out["moveHorizontal"] = car ? car->moveHorizontal : 0.0f;
    out["accelerating"] = AccelerationIndicator::isAccelerating;
    out["braking"] = UiGamePlay::IsBrakesOn;
    const eng::Input& input = engine.input();
    out["tiltX"] = input.acceleration().x;
    out["touches"] = input.touchCount();
    out["mobile"] = input.isMobile();
    if (SO_MainManager* settings = SO_MainManager::Instance()) out["controlType"] = static_cast<int>(settings->ControlType);
    if (!prefKey.empty()) {
        eng::PrefStore& prefs = engine.prefs();
        // A key that is not stored gives JSON null, which sets it apart from a stored empty
        // string.
        out["pref"] = prefs.hasKey(prefKey) ? nlohmann::json(prefs.getString(prefKey, "")) : nlohmann::json();
        out["prefInt"] = prefs.getInt(prefKey, 0);
    }
    nlohmann::json receivers = nlohmann::json::array();
    for (const eng::Ui::Reachable& r : engine.ui().reachableReceivers())
        receivers.push_back({{"name", r.object->name()}, {"rect", {r.rect.x, r.rect.y, r.rect.width, r.rect.height}}});
    out["receivers"] = std::move(receivers);
    // The replace handler puts U+FFFD for bytes that are not valid UTF-8; the default one would
    // throw.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE const char* overtake_probe(const char* prefKey) {
    static std::string last;  // the page copies it out before the next call
    eng::Engine* engine = eng::Engine::current();
    last = engine ? BrowserProbe::state(*engine, prefKey ? prefKey : "") : "{}";
    return last.c_str();
}

// Sets a text preference through the game's store (the reload test).
extern "C" EMSCRIPTEN_KEEPALIVE void overtake_set_pref(const char* key, const char* value) {
    if (eng::Engine* engine = eng::Engine::current()) engine->prefs().setString(key ? key : "", value ? value : "");
}
#endif

#pragma once
// A live level run ("highway" unless told) in its own window and engine, driven by the autopilot
// with the keyboard's pedals, as a player's run with traffic. It starts the
// way the game's window does: the preference file when a data folder is
// given, the content, the OpenAL device when the options ask for sound, the
// first scene built while the window opens.
#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>

#include <functional>
#include <string>

#include "content/Content.h"
#include "data/DataAssets.h"
#include "platform/app/WindowDriver.h"
#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/render/GlRenderer.h"
#include "shell/HeadlessAutopilot.h"

class HighwayWindowRun {
public:
    // `dataDir` (empty: none) holds the preference file; the window's own
    // options say where the GL programs are kept.
    std::string open(const eng::WindowOptions& options, const std::string& dataDir = {},
                     const std::string& level = "highway") {
        if (!dataDir.empty()) engine_.setPrefs(eng::SqlitePrefStore::open(dataDir + "/prefs.sqlite", engine_.log()));
        registerContent(engine_);
        std::string error;
        if (!DataAssets::validateAll(engine_, error)) return error;
        if (options.sound) engine_.audio().setDeviceFactory(&eng::OpenAlDevice::open);  // the window opens it
        bool loaded = false;
        error = driver_.open(options, [&] {
            engine_.random().setSeed(1);
            loaded = engine_.loadSceneNow(level);
        });
        if (!error.empty()) return error;
        if (!loaded) return "the level \"" + level + "\" did not load";
        return {};
    }
    // One frame: the autopilot's pedals, then the driver's step.
    void step() {
        autopilot_.beforeFrame(engine_, engine_.time().timeSinceLevelLoad());
        press(eng::Key::Up, autopilot_.accelerator(), up_);
        press(eng::Key::Down, autopilot_.brake(), down_);
        driver_.step();
    }
    // Before open(): settings the level reads as it is built (the graphics quality).
    eng::Engine& engine() { return engine_; }
    void setBeforeSwap(std::function<void()> hook) { driver_.setBeforeSwap(std::move(hook)); }
    double levelTime() { return engine_.time().timeSinceLevelLoad(); }
    eng::GlRenderer* renderer() { return driver_.renderer(); }
    GLFWwindow* window() const { return driver_.window(); }
    const eng::GlRenderer::Stats* stats() const { return driver_.renderer() ? &driver_.renderer()->stats() : nullptr; }

private:
    void press(eng::Key key, bool want, bool& held) {
        if (want != held) engine_.input().queueKey(key, want);
        held = want;
    }

    eng::Engine engine_;
    eng::WindowDriver driver_{engine_};
    HeadlessAutopilot autopilot_{600};
    bool up_ = false, down_ = false;
};

#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classic_menus/carSelection.h"
#include "content/Content.h"
#include "data/DataAssets.h"
#include "data/HelperScript.h"
#include "data/MainManager.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "run/AccelerationIndicator.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "run/carCamera.h"
#include "run_ui/UiGamePlay.h"
#include "sound/AudioManager.h"
#include "sound/SoundController.h"

// A fresh engine with every template and scene registered, and the game's
// class-wide state back at its program-start values.
class ContentTest : public ::testing::Test {
protected:
    ContentTest() {
        resetStatics();
        registerContent(engine);
    }
    ~ContentTest() override { resetStatics(); }

    static void resetStatics() {
        eng::ClassStateRegistry::resetAll();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
    }

    // Every error line of the log, one per line.
    std::string errors() {
        std::string out;
        for (const auto& line : engine.log().lines())
            if (line.level == eng::LogLevel::Error) out += line.text + "\n";
        return out;
    }

    eng::Engine engine;
};

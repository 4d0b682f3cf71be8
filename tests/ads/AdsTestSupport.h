/*
 * Gives the ad tests an engine whose scenes, networks and clock the test controls. The constructor
 * registers the prefab builders and the scenes; start() then loads a scene and drops the record of
 * that load, and frames() or seconds() move time on in fixed steps. Later scene loads land in
 * loads and loadTimes, at the same index in both. The builders read networks and configure when
 * they run, so a test sets these, and sceneSetUp, before the manager or the scene is made.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdHandler.h"
#include "ads/AdsManager.h"
#include "platform/ads_sdk/AdService.h"
#include "platform/ads_sdk/BannerAdNetwork.h"
#include "platform/ads_sdk/VideoAdNetwork.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "shell/TamberAdScripts/SceneLoader.h"

// An engine with three scenes ("Splash", "MainMenu", "Level"), the manager's
// template (its networks and settings set by each test) and the index
// loader's, every scene load recorded with its time.
class AdsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    eng::Engine engine;
    // One slot per scene, in the order the scenes are added. The slots start empty and an empty
    // one is skipped, so a test fills only those it needs.
    std::vector<std::function<void(eng::Engine&)>> sceneSetUp{3};
    std::vector<std::string> loads;
    std::vector<double> loadTimes;
    std::vector<TamberAdScripts::AdNetworks> networks{TamberAdScripts::AdNetworks::Admob,
                                                      TamberAdScripts::AdNetworks::Video};
    std::function<void(TamberAdScripts::AdsManager&)> configure;

    AdsTest() {
        // Class-level state outlives a single test, so it is cleared here and again in the
        // destructor; otherwise what one test leaves behind could reach the next.
        eng::ClassStateRegistry::resetAll();
        engine.resources().addPrefab("AdsManager", [this](eng::GameObject& root) {
            auto& m = root.addComponent<TamberAdScripts::AdsManager>();
            m.IncludedAdNetworks = networks;
            m.ClsAdmob.InterstitialId = "interstitial";
            if (configure) configure(m);
        }, "AdsManager");
        engine.resources().addPrefab("SceneLoader", [](eng::GameObject& root) {
            root.addComponent<TamberAdScripts::SceneLoader>();
        }, "SceneLoader");
        const char* names[] = {"Splash", "MainMenu", "Level"};
        for (int i = 0; i < 3; ++i)
            engine.scenes().add(names[i], [this, i](eng::Engine& e) {
                if (sceneSetUp[static_cast<std::size_t>(i)]) sceneSetUp[static_cast<std::size_t>(i)](e);
            });
        engine.scenes().onLoaded([this](const std::string& name, int) {
            loads.push_back(name);
            loadTimes.push_back(engine.time().unscaledTime());
        });
    }
    ~AdsTest() override { eng::ClassStateRegistry::resetAll(); }

    void options(const eng::AdOptions& o) { engine.ads().setOptions(o); }
    void start(int index = 0) {
        engine.loadSceneNow(index);
        // Dropped so that a test counts only the loads that follow the starting one.
        loads.clear();
        loadTimes.clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // Rounds to the nearest frame: 0.99 s is 59.4 frames, plus 0.5 is 59.9, cut to 59. Without the
    // half, a product just under a whole number would lose a frame.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    // The manager, made (and its networks initialised) as a trigger would.
    TamberAdScripts::AdsManager& manager() {
        TamberAdScripts::AdsManager* m = TamberAdScripts::AdsManager::Instance();
        EXPECT_NE(m, nullptr);
        m->FncInitializeAdNetworks();
        return *m;
    }

    // A button-sized element in the middle of a canvas, carrying a trigger.
    TamberAdScripts::AdHandler& trigger(const std::string& name, bool active = true) {
        eng::GameObject* canvas = engine.find("TestCanvas");
        // The first trigger makes the canvas and later ones find it by name, so they share one.
        if (!canvas) {
            canvas = &engine.createObject("TestCanvas");
            canvas->addComponent<eng::Canvas>();
            canvas->addComponent<eng::RectTransform>().stretch();
        }
        eng::GameObject& o = engine.createObject(name, canvas);
        auto& r = o.addComponent<eng::RectTransform>();
        r.setAnchors(eng::Vec2(0.5f), eng::Vec2(0.5f));
        r.setSizeDelta(eng::Vec2(200, 80));
        o.addComponent<eng::Image>();
        // Set before the handler is added, so a trigger made with active false gets its handler on
        // an object that is already off.
        o.setActive(active);
        return o.addComponent<TamberAdScripts::AdHandler>();
    }

    // The info and error lines containing any of `needles`, in order.
    std::vector<std::string> logged(const std::vector<std::string>& needles) {
        std::vector<std::string> out;
        for (const auto& line : engine.log().lines())
            for (const auto& n : needles)
                if (line.text.find(n) != std::string::npos) {
                    out.push_back(line.text);
                    // One match is enough; without the break a line holding two needles would be
                    // listed twice.
                    break;
                }
        return out;
    }
    std::size_t count(const std::string& needle) { return engine.log().count(needle); }
};

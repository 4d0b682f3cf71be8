/*
 * Drives the shell's components frame by frame through a simulated engine and checks which scene
 * gets loaded, when, and what is shown, logged or stored meanwhile. A test fills the set-up slot
 * of a scene, starts that scene, queues input or calls a component, and then runs frames of fixed
 * length. Loads come back through the engine's loaded callback as two parallel records, names and
 * times. The set-up has to be in place before its scene starts, and pointers it hands out serve
 * only while that scene is loaded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classic_menus/levelSelection.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/system/AppServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "shell/LightmapRecord.h"
#include "shell/LightmapStore.h"
#include "shell/LoadingSpin.h"
#include "shell/PrefabInstantiate.h"
#include "shell/ScManager.h"
#include "shell/SceneLoader.h"
#include "shell/ScreenNeverSleep.h"
#include "shell/ScreenshotHandler.h"
#include "shell/SpalshScreen.h"
#include "shell/TamberAdScripts/SceneLoader.h"
#include "shell/TamberScripts/SceneLoader1.h"
#include "shell/TestRun.h"
#include "shell/takeScreenShot.h"

using IndexLoader = TamberAdScripts::SceneLoader;
using TamberAdScripts::EnumSceneLoadingMethods;

namespace {

// Step of simulated time in seconds. The checks on load times allow one such frame of error.
constexpr double kFrame = 1.0 / 60;

// A build list of five scenes (splash, menu, three levels). Each scene runs
// the set-up given for it, and every load is recorded with the time it took
// effect.
struct Shell : ::testing::Test {
    eng::Engine engine;
    // The braces still give a count here: an int is not callable, so it cannot become a list
    // element, and the vector starts with five empty functions.
    std::vector<std::function<void(eng::Engine&)>> setUp{5};
    // Filled together in the loaded callback, so entry i of both vectors describes the same load.
    std::vector<std::string> loads;
    std::vector<double> loadTimes;

    Shell() {
        // Class-level state does not belong to the engine member, so it is reset here and again in
        // the destructor to keep tests independent of their order.
        eng::ClassStateRegistry::resetAll();
        const char* names[] = {"Splash", "MainMenu", "highway", "City", "Desert"};
        for (int i = 0; i < 5; ++i)
            engine.scenes().add(names[i], [this, i](eng::Engine& e) {
                // The slot is looked up when the scene loads, not when it is added, so a test can
                // fill or clear it after construction. An empty slot gives a scene without
                // objects.
                if (setUp[static_cast<std::size_t>(i)]) setUp[static_cast<std::size_t>(i)](e);
            });
        engine.scenes().onLoaded([this](const std::string& name, int) {
            loads.push_back(name);
            loadTimes.push_back(engine.time().unscaledTime());
        });
    }
    ~Shell() override {
        eng::ClassStateRegistry::resetAll();
    }

    // Makes the scene current and then empties both records, so that the entry for this load is
    // dropped and loads.front() is the first load the tested code caused.
    void start(int index) {
        engine.loadSceneNow(index);
        loads.clear();
        loadTimes.clear();
    }
    // Runs frames until a scene load happens or `seconds` pass; true on a load.
    bool runUntilLoad(double seconds) {
        // Compares with the count on entry, so loads recorded by an earlier call do not end this
        // one.
        const std::size_t before = loads.size();
        // Adding 0.5 rounds to the nearest frame: 0.95 s gives 57 frames even if the division
        // lands just below 57.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            engine.frame(kFrame);
            if (loads.size() > before) return true;
        }
        return false;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
};

// ---------------------------------------------------------------- splash

struct SplashCase {
    double tapAt;  // < 0: no tap
    // Expected time of the load in seconds after the scene starts, checked to within one frame.
    double loadedBy;
};

TEST_F(Shell, SplashGoesToTheMenuAfterTwoSecondsOrAtATap) {
    // Without a tap the two-second limit decides; the taps at 0.5 s and 1.9 s must both cut it
    // short.
    const SplashCase cases[] = {{-1, 2.0}, {0.5, 0.5}, {1.9, 1.9}};
    for (const auto& c : cases) {
        SCOPED_TRACE("tap at " + std::to_string(c.tapAt));
        eng::Image* logo = nullptr;
        setUp[0] = [&](eng::Engine& e) {
            auto& logoObject = e.createObject("Logo");
            logo = &logoObject.addComponent<eng::Image>();
            // Starts transparent, so an alpha of 1 later can only come from the fade.
            logo->setAlpha(0);
            e.createObject("Splash").addComponent<SpalshScreen>().logo = logoObject;
        };
        // The engine is shared by all cases. Setting another value first makes NeverSleep below
        // the work of the splash scene.
        engine.app().setSleepTimeout(eng::AppServices::SystemSetting);
        start(0);
        // The clock may already have advanced in earlier cases, so load times are measured from
        // here.
        const double t0 = engine.time().unscaledTime();
        bool tapped = false;
        double loadedAt = -1;
        // At most 180 frames, or 3 s, which leaves a second beyond the longest expected wait.
        for (int i = 0; i < 180 && loadedAt < 0; ++i) {
            // The press queued now is seen by the next frame, which ends at (i + 1) frames.
            if (c.tapAt >= 0 && !tapped && (i + 1) * kFrame + 1e-9 >= c.tapAt) {
                // For a tap at 0.5 s this runs at i = 29, as 30 frames make 0.5 s. The small
                // margin in the condition absorbs rounding, and the flag keeps the press from
                // being queued again.
                engine.input().queuePointerButton(true, {100, 100});
                tapped = true;
            }
            engine.frame(kFrame);
            // After frame 65 the clock stands at 66 frames, or 1.1 s: past the fade and well
            // before the load at 2 s.
            if (i == 65 && c.tapAt < 0) {
                EXPECT_FLOAT_EQ(logo->alpha(), 1.0f) << "the logo has faded in after 1 s";
                EXPECT_EQ(engine.app().sleepTimeout(), eng::AppServices::NeverSleep);
            }
            if (!loads.empty()) loadedAt = loadTimes.front() - t0;
        }
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads.front(), "MainMenu");
        EXPECT_NEAR(loadedAt, c.loadedBy, kFrame + 1e-6);
        // Releases the button and lets a frame take in the release, so the next case's press
        // counts as a new one.
        engine.input().queuePointerButton(false, {100, 100});
        frames(1);
    }
}

TEST_F(Shell, SplashBackKeyQuits) {
    // No logo is assigned, so this also runs the splash screen with that field left unset.
    setUp[0] = [](eng::Engine& e) { e.createObject("Splash").addComponent<SpalshScreen>(); };
    start(0);
    // A frame without input comes first, to show that the quit request below is caused by the key.
    frames(1);
    EXPECT_FALSE(engine.app().quitRequested());
    engine.input().queueKey(eng::Key::Escape, true);
    frames(1);
    EXPECT_TRUE(engine.app().quitRequested());
}

// ---------------------------------------------------------------- index-based loader

struct LoaderParts {
    // Plain pointers to objects that live in the engine's scene; a copy of this struct does not
    // keep them alive.
    IndexLoader* loader = nullptr;
    eng::GameObject* canvas = nullptr;
    eng::Slider* slider = nullptr;
    eng::Image* bar = nullptr;
};

// The loader with its canvas, bar and slider in scene `index`; `configure`
// sets its fields before its first frame.
LoaderParts addLoader(eng::Engine& e, const std::function<void(IndexLoader&)>& configure = nullptr) {
    LoaderParts p;
    p.canvas = &e.createObject("CnvLoading");
    // Begins hidden, so a canvas found active later was switched on by the loader.
    p.canvas->setActive(false);
    p.slider = &e.createObject("Progress").addComponent<eng::Slider>();
    p.bar = &e.createObject("BarFg").addComponent<eng::Image>();
    p.bar->setFillAmount(0);
    p.loader = &e.createObject("Loader").addComponent<IndexLoader>();
    p.loader->CnvLoading = *p.canvas;
    p.loader->SdrProgressBar = p.slider;
    p.loader->ImgBarFg = p.bar;
    // Runs after the wiring, so it may override any of it. The caller has not received the
    // returned parts yet and must not use them inside configure.
    if (configure) configure(*p.loader);
    return p;
}

struct IndexCase {
    // Build index of the scene that holds the loader; expected is the index that must be active
    // after the load.
    int from;
    EnumSceneLoadingMethods method;
    int expected;
};

TEST_F(Shell, NextAndPreviousWrapToTheFirstLevelAndNeverGoBelowIt) {
    // Levels occupy indices 2 to 4. Previous from 2 stays at 2, next from 4 wraps to 2, and
    // previous from the menu at 1 would give 0 but is raised to 2.
    const IndexCase cases[] = {
        {2, EnumSceneLoadingMethods::FncLoadPrevScene, 2}, {3, EnumSceneLoadingMethods::FncLoadPrevScene, 2},
        {4, EnumSceneLoadingMethods::FncLoadPrevScene, 3}, {1, EnumSceneLoadingMethods::FncLoadPrevScene, 2},
        {2, EnumSceneLoadingMethods::FncLoadNextScene, 3}, {4, EnumSceneLoadingMethods::FncLoadNextScene, 2},
        {1, EnumSceneLoadingMethods::FncLoadNextScene, 2}, {3, EnumSceneLoadingMethods::FncRestartScene, 3},
        {2, EnumSceneLoadingMethods::FncLoadScene, 4},
    };
    // Every case runs twice, by calling the method directly and by passing its enum value to
    // UiLoadScene; both must reach the same scene.
    for (bool immediate : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE("from " + std::to_string(c.from) + " method " + std::to_string(static_cast<int>(c.method)) +
                         (immediate ? " at once" : " through UiLoadScene"));
            LoaderParts parts;
            setUp[static_cast<std::size_t>(c.from)] = [&](eng::Engine& e) { parts = addLoader(e); };
            start(c.from);
            frames(1);
            if (!immediate) {
                // The 4 is the target for FncLoadScene. The other methods are given it too and
                // must ignore it: a restart from 3 ends at 3.
                parts.loader->UiLoadScene(c.method, 4);
            } else if (c.method == EnumSceneLoadingMethods::FncLoadPrevScene) {
                parts.loader->FncLoadPrevScene();
            } else if (c.method == EnumSceneLoadingMethods::FncLoadNextScene) {
                parts.loader->FncLoadNextScene();
            } else if (c.method == EnumSceneLoadingMethods::FncRestartScene) {
                parts.loader->FncRestartScene();
            } else {
                parts.loader->FncLoadScene(4);
            }
            if (!immediate) {
                EXPECT_TRUE(parts.canvas->activeSelf()) << "buttons show the loading canvas";
            }
            // Needed besides the index check: when a scene is reloaded, as in a restart from 3,
            // the active index is the same before and after.
            ASSERT_TRUE(runUntilLoad(1.0));
            EXPECT_EQ(engine.scenes().activeIndex(), c.expected);
            // The set-up refers to this pass's local parts. The second case starts in scene 3 and
            // loads scene 2, which would otherwise run the first case's set-up and write to a dead
            // variable.
            setUp[static_cast<std::size_t>(c.from)] = nullptr;
        }
    }
}

TEST_F(Shell, UiLoadSceneWithNoneShowsTheCanvasAndLoadsNothing) {
    LoaderParts parts;
    setUp[2] = [&](eng::Engine& e) { parts = addLoader(e); };
    start(2);
    frames(1);
    parts.loader->UiLoadScene(EnumSceneLoadingMethods::None, 3);
    EXPECT_TRUE(parts.canvas->activeSelf());
    // A full second, 60 frames, has to pass without a load.
    EXPECT_FALSE(runUntilLoad(1.0));
}

TEST_F(Shell, AutoLoadAtOnceSwitchesTheCanvasOffAndInTheBackgroundShowsProgressUpToOne) {
    // With SyncLoad false the load completes within the first frame; with true it is spread over
    // several frames and reports progress.
    for (bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "SyncLoad true" : "SyncLoad false");
        LoaderParts parts;
        std::vector<float> sliderValues;
        std::vector<float> fills;
        bool canvasOnAtLoad = false;
        setUp[0] = [&](eng::Engine& e) {
            parts = addLoader(e, [&](IndexLoader& l) {
                l.AutoLoad = true;
                l.SyncLoad = sync;
                l.TargetSceneId = 3;
            });
            // Reads the bar inside the slider's notification, so the equality checked below also
            // requires the bar to hold the new figure by the time the slider reports it.
            parts.slider->onValueChanged.add([&](float v) {
                sliderValues.push_back(v);
                fills.push_back(parts.bar->fillAmount());
            });
        };
        engine.scenes().onUnloaded([&](const std::string&, int) {});
        start(0);
        int framesRun = 0;
        // Stops after 30 frames if nothing loads, and the size check after the loop then fails
        // instead of the test hanging.
        while (loads.empty() && framesRun < 30) {
            if (parts.canvas && framesRun > 0) canvasOnAtLoad = parts.canvas->activeSelf();
            engine.frame(kFrame);
            ++framesRun;
            // Read only while no load has happened, because the canvas belongs to the scene being
            // replaced. The flag thus keeps the last state seen before the switch.
            if (loads.empty()) canvasOnAtLoad = parts.canvas->activeSelf();
        }
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads.front(), "City");
        if (!sync) {
            EXPECT_EQ(framesRun, 1) << "an immediate load takes effect at the end of the first frame";
            EXPECT_TRUE(sliderValues.empty());
        } else {
            EXPECT_TRUE(canvasOnAtLoad) << "the loading canvas stays up while the scene loads";
            ASSERT_FALSE(sliderValues.empty());
            EXPECT_FLOAT_EQ(sliderValues.back(), 1.0f) << "the bar is full once the load reaches 0.9";
            // Strictly rising: the slider may neither fall back nor report the same value twice.
            for (std::size_t i = 1; i < sliderValues.size(); ++i) EXPECT_GT(sliderValues[i], sliderValues[i - 1]);
            EXPECT_EQ(fills, sliderValues) << "bar and slider show the same figure";
            EXPECT_GT(framesRun, 2) << "the frame loop keeps running during the load";
        }
        // Drops the references to this pass's locals before they go out of scope.
        setUp[0] = nullptr;
    }
}

TEST_F(Shell, AutoLoadNextSceneAfterADelay) {
    setUp[2] = [](eng::Engine& e) {
        addLoader(e, [](IndexLoader& l) {
            l.AutoLoad = true;
            l.LoadNextScene = true;
            // The two waits below bracket this second: 57 frames without a load, then a load
            // within 6 more, so by 1.05 s.
            l.SceneLoadDelay = 1.0f;
        });
    };
    start(2);
    EXPECT_FALSE(runUntilLoad(0.95));
    EXPECT_TRUE(runUntilLoad(0.1));
    EXPECT_EQ(engine.scenes().activeIndex(), 3);
}

TEST_F(Shell, InstanceFindsTheScenesLoaderOrMakesOneFromItsTemplate) {
    LoaderParts parts;
    setUp[2] = [&](eng::Engine& e) { parts = addLoader(e); };
    start(2);
    EXPECT_EQ(IndexLoader::Instance(), parts.loader);

    // Scene 3 has no set-up, so there is neither a loader to find nor, so far, a template to build
    // one from. The call must return null and log the missing resource.
    start(3);
    EXPECT_EQ(IndexLoader::Instance(), nullptr);
    EXPECT_TRUE(engine.log().contains("Resource not found: \"SceneLoader\""));
    // Registered under the same resource name that the failed lookup has just logged.
    engine.resources().addPrefab(
        "SceneLoader", [](eng::GameObject& root) { root.addComponent<IndexLoader>(); }, "SceneLoader");
    IndexLoader* made = IndexLoader::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "SceneLoader(Clone)");
    // The static reference must name the new loader too, not only the return value.
    EXPECT_EQ(IndexLoader::instance.get(), made);
    EXPECT_EQ(IndexLoader::Instance(), made) << "the next call finds it in the scene";
}

// ---------------------------------------------------------------- name-based loader, spinner, delayed loader

TEST_F(Shell, NameLoaderShowsItsPanelAndLoadsInTheBackground) {
    // Unqualified, this is the global loader that takes scene names; the one that takes indices is
    // reached through the IndexLoader alias.
    SceneLoader* loader = nullptr;
    eng::GameObject* panel = nullptr;
    setUp[1] = [&](eng::Engine& e) {
        // Not switched off here, so the hidden panel after the first frame is the loader's doing.
        panel = &e.createObject("LoadingPanel");
        loader = &e.createObject("SceneLoader").addComponent<SceneLoader>();
        loader->loadingPanel = *panel;
    };
    start(1);
    frames(1);
    EXPECT_FALSE(panel->activeSelf()) << "hidden when the scene starts";
    EXPECT_EQ(SceneLoader::Instance(), loader);

    // An unknown name must be refused before the panel is shown, or the panel would cover the
    // scene with no load to end it.
    loader->LoadScene("nowhere");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(engine.log().contains("Scene \"nowhere\" is not in the build list"));

    // The build list has \"City\"; the lower-case name must still find it.
    loader->LoadScene("city");
    EXPECT_TRUE(panel->activeSelf());
    frames(1);
    EXPECT_TRUE(loads.empty()) << "the load takes more than a frame";
    EXPECT_TRUE(runUntilLoad(1.0));
    EXPECT_EQ(engine.scenes().activeName(), "City");
}

TEST_F(Shell, SpinnerLoadsTheChosenLevelAfterThreeSeconds) {
    // The level name is class-level state that the spinner reads, so it is set before the scene
    // starts.
    levelSelection::levelName = "Desert";
    setUp[1] = [](eng::Engine& e) { e.createObject("Spinner").addComponent<LoadingSpin>(); };
    start(1);
    // 177 frames must pass without a load; the next 6 reach 3.05 s and must bring it.
    EXPECT_FALSE(runUntilLoad(2.95));
    EXPECT_TRUE(runUntilLoad(0.1));
    EXPECT_EQ(engine.scenes().activeName(), "Desert");
}

TEST_F(Shell, DelayedLoaderLoadsItsIndexAtOnceOrAfterTheDelay) {
    for (float delay : {0.0f, 0.5f}) {
        SCOPED_TRACE(delay);
        setUp[0] = [delay](eng::Engine& e) {
            auto& l = e.createObject("Loader").addComponent<TamberScripts::SceneLoader1>();
            l.TargetSceneId = 2;
            l.SceneLoadDelay = delay;
        };
        start(0);
        ASSERT_TRUE(runUntilLoad(1.0));
        EXPECT_EQ(loads.front(), "highway");
        // The expected value allows for the frame in which the load takes effect. With the
        // tolerance, a delay of 0.5 s accepts times from 0.5 s to about 0.533 s.
        EXPECT_NEAR(loadTimes.front(), delay + kFrame, kFrame + 1e-6);
    }
}

// ---------------------------------------------------------------- small services

TEST_F(Shell, CoinComboNeedsBothModifiersAndTheRKeyGoingDown) {
    setUp[1] = [](eng::Engine& e) { e.createObject("Sc").addComponent<ScManager>(); };
    start(1);
    frames(1);
    engine.input().queueKey(eng::Key::LeftControl, true);
    engine.input().queueKey(eng::Key::R, true);
    // Control and R stay down for two frames. Checking for the key itself shows that nothing at
    // all was stored.
    frames(2);
    EXPECT_FALSE(engine.prefs().hasKey("TotalCoins")) << "without shift";
    // R is released and shift pressed in a frame of their own, so the next press of R goes down
    // while both modifiers are already held.
    engine.input().queueKey(eng::Key::R, false);
    engine.input().queueKey(eng::Key::LeftShift, true);
    frames(1);
    engine.input().queueKey(eng::Key::R, true);
    frames(1);
    EXPECT_EQ(engine.prefs().getInt("TotalCoins"), 10000000);
    EXPECT_EQ(engine.log().count("10,000,000 coins given."), 1);
    frames(3);
    EXPECT_EQ(engine.log().count("10,000,000 coins given."), 1) << "held R does not repeat";
}

TEST_F(Shell, TestSwitchFillsTheBankOnlyWhenSet) {
    // The order matters: both passes share the same stored values, so the pass that must write
    // nothing has to run first.
    for (bool on : {false, true}) {
        setUp[1] = [on](eng::Engine& e) { e.createObject("Test").addComponent<TestRun>().isTestRun = on; };
        start(1);
        frames(1);
        // The default of -1 tells a missing entry from a stored 0.
        EXPECT_EQ(engine.prefs().getInt("MoneyInBank", -1), on ? 9999999 : -1);
        EXPECT_EQ(engine.log().count("Money Added"), on ? 1 : 0);
    }
}

TEST_F(Shell, ScreenNeverSleeps) {
    setUp[1] = [](eng::Engine& e) { e.createObject("Awake").addComponent<ScreenNeverSleep>(); };
    start(1);
    frames(1);
    EXPECT_EQ(engine.app().sleepTimeout(), eng::AppServices::NeverSleep);
}

TEST_F(Shell, KeyScreenshotAsksForThePortraitSizeAndNumbersFilesFromTheStore) {
    setUp[1] = [](eng::Engine& e) { e.createObject("Shot").addComponent<takeScreenShot>(); };
    // Stored before the scene starts, so the 7 in the file name shows that numbering continues
    // from the saved value.
    engine.prefs().setInt("number", 7);
    start(1);
    frames(1);
    engine.input().queueKey(eng::Key::G, true);
    frames(1);
    // Stops the test here if no request was made, since the lines below dereference the optional.
    ASSERT_TRUE(engine.app().resolutionRequest().has_value());
    EXPECT_EQ(engine.app().resolutionRequest()->width, 640);
    EXPECT_EQ(engine.app().resolutionRequest()->height, 1136);
    EXPECT_FALSE(engine.app().resolutionRequest()->fullscreen);
    // Headless there is no renderer to capture with; the name is in the error.
    EXPECT_TRUE(engine.log().contains("\"ScreenShot-1280X720-7.png\" not written"));
    // The number moves on although the file was not written.
    EXPECT_EQ(engine.prefs().getInt("number"), 8);
    // The release gets its own frame, so the second press is a new one and takes the number from 8
    // to 9.
    engine.input().queueKey(eng::Key::G, false);
    frames(1);
    engine.input().queueKey(eng::Key::G, true);
    frames(1);
    EXPECT_EQ(engine.prefs().getInt("number"), 9);
}

TEST_F(Shell, ScreenshotServiceRefusesWithoutCameraOrFolder) {
    ScreenshotHandler* shots = nullptr;
    setUp[1] = [&](eng::Engine& e) { shots = &e.createObject("Shots").addComponent<ScreenshotHandler>(); };
    start(1);
    frames(1);
    // Neither camera nor folder is set yet, and the message is about the camera: that check comes
    // first.
    shots->CaptureScreenShot();
    EXPECT_TRUE(engine.log().contains("Target has not been assigned!"));
    shots->targetCamera = &engine.createObject("Cam").addComponent<eng::Camera>();
    shots->CaptureScreenShot();
    EXPECT_TRUE(engine.log().contains("Target has not been found!"));
    // Checked after both refusals, so neither of them got as far as a capture.
    EXPECT_FALSE(engine.log().contains("Capturing screen shot..."));

    shots->GetPathOnDisk("/tmp/shots");
    EXPECT_EQ(shots->GetPath(), "/tmp/shots");
    shots->CaptureScreenShot();
    EXPECT_TRUE(engine.log().contains("Capturing screen shot..."));
    const std::string& file = shots->lastFile();
    // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
    ASSERT_EQ(file.rfind("/tmp/shots/CaptureScreen", 0), 0u) << file;
    // stoi stops at the first character that is not a digit, so whatever follows the number in the
    // name does not matter.
    const int n = std::stoi(file.substr(std::string("/tmp/shots/CaptureScreen").size()));
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 99999);
    // The success message must still be absent here; it is due only once another frame has run.
    EXPECT_FALSE(engine.log().contains("Screen Shot Saved At Path: /tmp/shots"));
    frames(1);
    EXPECT_TRUE(engine.log().contains("Screen Shot Saved At Path: /tmp/shots")) << "a frame after the capture";

    // A resolution of 0 is raised to 1 by the validation.
    shots->resolution = 0;
    shots->OnValidate();
    EXPECT_EQ(shots->resolution, 1);
}

TEST_F(Shell, TemplateCreatedAtStartGetsItsLightmapsWithTheListedRecords) {
    // Two entries make 0 and 1 the valid indices; the index 5 used below has no lightmap.
    LightmapStore::lightmaps = {"Lightmap-0", "Lightmap-1"};
    engine.resources().addPrefab(
        "Props/Kiosk",
        [](eng::GameObject& root) {
            auto& renderer = root.addComponent<eng::MeshRenderer>(std::make_shared<eng::Material>("Kiosk"));
            auto& record = root.addComponent<LightmapRecord>();
            // Renderer, lightmap index, then scale and offset in one vector: (0.5, 0.25) is
            // checked below as the scale and (0.1, 0.2) as the offset.
            record.entries.push_back({&renderer, 1, eng::Vec4(0.5f, 0.25f, 0.1f, 0.2f)});
            // Same renderer with an index outside the store. It must be logged and skipped,
            // leaving the result of the entry before it in place.
            record.entries.push_back({&renderer, 5, eng::Vec4(1, 1, 0, 0)});
        },
        "Kiosk");
    eng::MeshRenderer* listed = nullptr;
    setUp[2] = [&](eng::Engine& e) {
        auto& wall = e.createObject("Wall");
        listed = &wall.addComponent<eng::MeshRenderer>(std::make_shared<eng::Material>("Wall"));
        auto& record = wall.addComponent<LightmapRecord>();
        record.entries.push_back({listed, 0, eng::Vec4(1, 1, 0, 0)});
        auto& maker = e.createObject("Maker").addComponent<PrefabInstantiate>();
        maker.GoToInstantiate = e.resources().prefab("Props/Kiosk");
        // Only the wall's record is listed. The kiosk's own record is not, yet it must be applied
        // once the template has been created.
        maker.Loaders.emplace_back(&record);
    };
    start(2);
    frames(1);
    eng::GameObject* kiosk = engine.find("Kiosk(Clone)");
    ASSERT_NE(kiosk, nullptr);
    const auto material = kiosk->getComponent<eng::MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(material->texture(LightmapStore::lightmapProperty), "Lightmap-1");
    EXPECT_EQ(material->textureScale(LightmapStore::lightmapProperty), eng::Vec2(0.5f, 0.25f));
    EXPECT_EQ(material->textureOffset(LightmapStore::lightmapProperty), eng::Vec2(0.1f, 0.2f));
    EXPECT_EQ(listed->sharedMaterial()->texture(LightmapStore::lightmapProperty), "Lightmap-0");
    EXPECT_TRUE(engine.log().contains("Lightmap 5 of \"Kiosk(Clone)\" is not in the store (2 lightmaps)"));
}

}  // namespace

#include "ContentFixture.h"
#include <cstdio>
#include <functional>

#include "shell/SpalshScreen.h"

namespace {
using ContentBuildList = ContentTest;
}

TEST_F(ContentBuildList, ScenesInBuildOrder) {
    const std::vector<std::string> expected{"Splash",       "MainMenu", "highway",      "City",       "Desert",
                                            "Japan",        "Snow",     "MidNightCity", "CompleteCity", "Desert_new",
                                            "Desert_Egypt"};
    ASSERT_EQ(engine.scenes().sceneCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        ASSERT_NE(engine.scenes().entry(i), nullptr);
        EXPECT_EQ(engine.scenes().entry(i)->name, expected[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(content::levelNames(), std::vector<std::string>(expected.begin() + 2, expected.end()));
    // Leaving a run asks for "mainMenu": the same scene.
    EXPECT_EQ(engine.scenes().indexOf("mainMenu"), 1);
}

// The splash shows the logo fading in and goes on to the menu after 2 s, not before.
TEST_F(ContentBuildList, SplashGoesOnToTheMenuAfterTwoSeconds) {
    ASSERT_TRUE(engine.loadSceneNow("Splash"));
    SpalshScreen* splash = engine.findObjectOfType<SpalshScreen>();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(static_cast<bool>(splash->logo));
    frames(100);
    EXPECT_EQ(engine.scenes().activeName(), "Splash");
    frames(30);
    EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
    EXPECT_EQ(errors(), "");
}

namespace {
// Every object of the active scene, depth first: name, own activity, position and component count.
std::string sceneTree(eng::Engine& engine) {
    std::string out;
    std::function<void(eng::GameObject&, int)> walk = [&](eng::GameObject& o, int depth) {
        const eng::Vec3 p = o.transform().position();
        char line[200];
        std::snprintf(line, sizeof line, "%*s%s %d (%.3f %.3f %.3f) %zu\n", depth, "", o.name().c_str(),
                      o.activeSelf() ? 1 : 0, p.x, p.y, p.z, o.components().size());
        out += line;
        for (const auto& c : o.children()) walk(*c, depth + 1);
    };
    for (const auto& r : engine.activeScene().roots()) walk(*r, 0);
    return out;
}
}  // namespace

// The menu and a level built over frames behind the splash come out as when built at once.
TEST_F(ContentBuildList, BackgroundLoadsBuildOverFramesTheSameScene) {
    for (const char* name : {"MainMenu", "Snow"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine.loadSceneNow(name));
        const std::string atOnce = sceneTree(engine);
        ASSERT_TRUE(engine.loadSceneNow("Splash"));
        auto op = engine.scenes().loadAsync(name);
        ASSERT_TRUE(op);
        int frames = 0;
        float last = 0;
        while (!op->isDone && frames < 100) {
            engine.frame(1.0 / 60);
            ++frames;
            if (op->isDone) break;
            EXPECT_GT(op->progress, last);
            last = op->progress;
            EXPECT_EQ(engine.scenes().activeName(), "Splash");
        }
        ASSERT_TRUE(op->isDone);
        EXPECT_EQ(frames, 4) << "three frames of building, then the activation";
        EXPECT_EQ(sceneTree(engine), atOnce);
    }
    EXPECT_EQ(errors(), "");
}

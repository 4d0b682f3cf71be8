#include "ContentFixture.h"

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

// Until the menus exist, the splash and the menu stand-ins carry the player
// on to the first level: the splash after 1.5 s, the menu after 2 s.
TEST_F(ContentBuildList, PlaceholdersMoveOnToTheFirstLevel) {
    struct Case {
        std::string scene;
        int framesBefore;  // still there after these frames
    };
    for (const Case& c : {Case{"Splash", 89}, Case{"mainMenu", 119}}) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(engine.loadSceneNow(c.scene));
        frames(c.framesBefore);
        EXPECT_EQ(engine.scenes().activeName(), c.scene == "Splash" ? "Splash" : "MainMenu");
        frames(2);
        EXPECT_EQ(engine.scenes().activeName(), "highway");
    }
    EXPECT_EQ(errors(), "");
}

#include "ContentFixture.h"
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

// Desktop keys of the panel in-run screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunUiTestSupport.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "run_ui/RunKeyboard.h"

using runui::RunScene;

namespace {

struct KeyScene {
    RunScene s;
    RunKeyboard* keys = nullptr;
    eng::GameObject* pauseButton = nullptr;

    KeyScene() {
        s.open();
        s.engine.build([&] {
            keys = &s.root->addComponent<RunKeyboard>();
            // The pause button, routed to the panel as the button router would.
            pauseButton = &s.engine.createObject("Btn_Pause", s.gamePlay);
            RunScene::box(pauseButton->addComponent<eng::Button>().gameObject());
            UiGamePlay* ui = s.ui;
            eng::GameObject* b = pauseButton;
            pauseButton->getComponent<eng::Button>()->onClick.add([ui, b] { ui->FncBtnPress(b->transform()); });
        });
        s.frames(1);
    }
    void key(eng::Key k, bool down) {
        s.engine.input().queueKey(k, down);
        s.frames(1);
    }
};

}  // namespace

TEST(RunKeyboard, KeyGroupsActAsOnePedalEach) {
    KeyScene k;
    CarController::actualSpeed = 3;  // faster than 2.01, too slow for the indicator's own drain
    CarController::isDoubleSpeed = 1;
    const float dt = static_cast<float>(runui::kFrame);

    struct Step {
        eng::Key key;
        bool down;
        bool accelerator;   // indicator's isAccelerationPressed after the step
        bool brake;         // IsBrakesOn after the step
        int releases;       // accelerator releases so far (each drains 0.25 x dt once)
    };
    const Step steps[] = {
        {eng::Key::Up, true, true, false, 0},
        {eng::Key::W, true, true, false, 0},      // second key of the group: no new press
        {eng::Key::Up, false, true, false, 0},    // the other key still holds it
        {eng::Key::W, false, false, false, 1},
        {eng::Key::W, true, true, false, 1},
        {eng::Key::W, false, false, false, 2},
        {eng::Key::Space, true, false, true, 2},
        {eng::Key::S, true, false, true, 2},
        {eng::Key::Space, false, false, true, 2},
        {eng::Key::Down, true, false, true, 2},
        {eng::Key::S, false, false, true, 2},
        {eng::Key::Down, false, false, false, 2},
        {eng::Key::Left, true, false, false, 2},  // steering keys are the engine's axis
        {eng::Key::Left, false, false, false, 2},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(eng::keyName(st.key) + (st.down ? " down" : " up"));
        k.key(st.key, st.down);
        EXPECT_EQ(k.s.indicator->isAccelerationPressed, st.accelerator);
        EXPECT_EQ(UiGamePlay::IsBrakesOn, st.brake);
        float expected = 1;
        for (int i = 0; i < st.releases; ++i) expected -= 0.25f * dt;
        EXPECT_FLOAT_EQ(CarController::isDoubleSpeed, expected);
    }

    // A brake key pressed while slow stays off, as the on-screen pedal does.
    CarController::actualSpeed = 2.01f;
    k.key(eng::Key::Down, true);
    EXPECT_FALSE(UiGamePlay::IsBrakesOn);
    EXPECT_TRUE(k.keys->brakeHeld());
    k.key(eng::Key::Down, false);
}

TEST(RunKeyboard, EscapeOrPPressesThePauseButtonOnlyWhileItShows) {
    for (eng::Key pauseKey : {eng::Key::Escape, eng::Key::P}) {
        SCOPED_TRACE(eng::keyName(pauseKey));
        KeyScene k;
        k.key(pauseKey, true);
        EXPECT_FLOAT_EQ(k.s.engine.time().timeScale(), 0);
        k.key(pauseKey, false);

        k.s.engine.time().setTimeScale(1);
        k.pauseButton->setActive(false);
        const std::size_t logBefore = k.s.engine.log().lines().size();
        k.key(pauseKey, true);
        EXPECT_FLOAT_EQ(k.s.engine.time().timeScale(), 1);
        EXPECT_EQ(k.s.engine.log().lines().size(), logBefore) << "no failed tap logged";
    }
}

TEST(RunKeyboard, HeldKeysLetGoWhenTheScreenGoesAway) {
    KeyScene k;
    CarController::actualSpeed = 10;
    k.key(eng::Key::Up, true);
    k.key(eng::Key::Space, true);
    ASSERT_TRUE(k.s.indicator->isAccelerationPressed);
    ASSERT_TRUE(UiGamePlay::IsBrakesOn);
    k.keys->setEnabled(false);
    EXPECT_FALSE(k.s.indicator->isAccelerationPressed);
    EXPECT_FALSE(UiGamePlay::IsBrakesOn);
}

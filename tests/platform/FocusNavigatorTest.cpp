// Keyboard and pad focus over the receivers a tap could reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

using namespace eng;

namespace {

// A 1280x720 canvas with a 2 x 2 grid of buttons (A B over C D), a button
// "Other" without the name prefix, and a hidden dialog that covers the grid
// with its own button "Btn_Ok".
struct FocusScene : ::testing::Test {
    Engine engine;
    std::vector<std::string> clicks;
    GameObject* root = nullptr;
    GameObject* dialog = nullptr;
    FocusNavigator* nav = nullptr;

    FocusScene() {
        root = &engine.createObject("Canvas");
        root->addComponent<Canvas>();
        button("Btn_A", *root, 100, 400);
        button("Btn_B", *root, 400, 420);
        button("Btn_C", *root, 100, 100);
        button("Btn_D", *root, 400, 100);
        button("Other", *root, 800, 400);
        dialog = &box("Dialog", *root, 0, 0, 1280, 720);
        dialog->addComponent<Image>();
        button("Btn_Ok", *dialog, 600, 300);
        dialog->setActive(false);
        nav = &root->addComponent<FocusNavigator>();
        nav->namePrefixes = {"Btn_"};
        nav->gamepadBIsBack = true;
        frame();
    }
    GameObject& box(const std::string& name, GameObject& parent, float x, float y, float w, float h) {
        GameObject& o = engine.createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.setAnchors({0, 0}, {0, 0});
        rt.setPivot({0, 0});
        rt.setAnchoredPosition({x, y});
        rt.setSizeDelta({w, h});
        return o;
    }
    void button(const std::string& name, GameObject& parent, float x, float y) {
        GameObject& o = box(name, parent, x, y, 200, 80);
        o.addComponent<Image>();
        o.addComponent<Button>().onClick.add([this, name] { clicks.push_back(name); });
    }
    void frame() { engine.frame(1.0 / 60); }
    void key(Key k) {
        engine.input().queueKey(k, true);
        frame();
        engine.input().queueKey(k, false);
        frame();
    }
    std::string focused() {
        GameObject* f = nav->focused();
        return f ? f->name() : "";
    }
};

}  // namespace

TEST_F(FocusScene, KeysMoveTheFocusToTheNearestReceiverThatWay) {
    struct Step {
        Key key;
        const char* focused;
    };
    const Step steps[] = {
        {Key::Right, "Btn_A"},       // the first key shows the focus on the top-left receiver
        {Key::Right, "Btn_B"},       // "Other" lacks the prefix
        {Key::Right, "Btn_B"},       // nothing further right: it stays
        {Key::Down, "Btn_D"},
        {Key::Left, "Btn_C"},
        {Key::GamepadUp, "Btn_A"},   // the pad's directions move it too
        {Key::GamepadRight, "Btn_B"},
        {Key::GamepadDown, "Btn_D"},
    };
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(focused(), s.focused) << keyName(s.key);
        EXPECT_EQ(engine.ui().focusHighlight(), nav->focused()) << "the focus is outlined";
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusScene, EnterOrPadAPressesTheFocusedReceiver) {
    key(Key::Enter);  // the first press only shows the focus
    EXPECT_EQ(focused(), "Btn_A");
    EXPECT_TRUE(clicks.empty());
    key(Key::Enter);
    key(Key::Right);
    key(Key::GamepadA);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Btn_A", "Btn_B"}));
}

TEST_F(FocusScene, ACoveringPanelTakesTheFocusAndThePointerHidesIt) {
    key(Key::Right);
    EXPECT_EQ(focused(), "Btn_A");
    // The dialog covers the grid: only its own button can be reached.
    dialog->setActive(true);
    frame();
    EXPECT_EQ(focused(), "Btn_Ok");
    key(Key::Left);
    EXPECT_EQ(focused(), "Btn_Ok");
    dialog->setActive(false);
    frame();
    EXPECT_EQ(focused(), "Btn_A");

    engine.input().queuePointerButton(true, Vec2(10, 10));
    frame();
    EXPECT_EQ(engine.ui().focusHighlight(), nullptr);
}

TEST_F(FocusScene, PadBIsTheBackKeyOnlyWhileTheNavigatorAsksForIt) {
    engine.input().queueKey(Key::GamepadB, true);
    frame();
    EXPECT_TRUE(engine.input().backKeyDown());
    engine.input().queueKey(Key::GamepadB, false);
    frame();
    root->setActive(false);
    engine.input().queueKey(Key::GamepadB, true);
    frame();
    EXPECT_FALSE(engine.input().backKeyDown());
    EXPECT_EQ(engine.ui().focusHighlight(), nullptr);
}

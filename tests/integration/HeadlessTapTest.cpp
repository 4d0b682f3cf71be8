// A scripted tap over a named interface object, on a small screen of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/HeadlessTap.h"

namespace {

using eng::GameObject;
using eng::Vec2;

constexpr double kFrame = 1.0 / 60;

// At 1280x720 (scale 1), elements placed by their lower-left corner in pixels.
struct TapScreen : ::testing::Test {
    eng::Engine engine;
    // Names of the clicked buttons in the order of their clicks, filled by the handlers that
    // button() installs.
    std::vector<std::string> clicks;
    GameObject* root = nullptr;

    // The order of creation matters, because later elements lie over earlier ones. The centre of
    // "Covered" is (200, 340), inside "Top", which spans 150 to 350 across; the centre of
    // "UnderSheet" is (1000, 140), inside "Sheet". "Far" begins at 2000, beyond the 1280 pixels of
    // width.
    void SetUp() override {
        root = &engine.createObject("Canvas");
        root->addComponent<eng::Canvas>();
        eng::Button& play = button("Play", *root, 100, 100, 200, 80);
        box("Caption", play.gameObject(), 0, 0, 200, 80);
        box("Backdrop", *root, 600, 400, 100, 100);
        button("Covered", *root, 100, 300, 200, 80);
        button("Top", *root, 150, 300, 200, 80);
        button("UnderSheet", *root, 900, 100, 200, 80);
        box("Sheet", *root, 850, 50, 300, 200).addComponent<eng::Image>();  // takes presses, does nothing
        button("Off", *root, 100, 500, 200, 80).setInteractable(false);
        button("Hidden", *root, 400, 100, 100, 80).gameObject().setActive(false);
        button("Far", *root, 2000, 100, 100, 80);
        engine.frame(kFrame);
    }
    // With anchors and pivot all at (0, 0), the position is the offset from the parent's
    // lower-left corner and the size delta is the plain size. "Caption" at (0, 0) with the size of
    // "Play" therefore covers it exactly.
    GameObject& box(const std::string& name, GameObject& parent, float x, float y, float w, float h) {
        GameObject& o = engine.createObject(name, &parent);
        auto& rt = o.addComponent<eng::RectTransform>();
        rt.setAnchors({0, 0}, {0, 0});
        rt.setPivot({0, 0});
        rt.setAnchoredPosition({x, y});
        rt.setSizeDelta({w, h});
        return o;
    }
    eng::Button& button(const std::string& name, GameObject& parent, float x, float y, float w, float h) {
        auto& b = box(name, parent, x, y, w, h).addComponent<eng::Button>();
        // The name is captured by copy because the handler outlives this call, whose parameter is
        // only a reference.
        b.onClick.add([this, name] { clicks.push_back(name); });
        return b;
    }
};

}  // namespace

TEST_F(TapScreen, ReachesWhatAFingerThereWouldOrSaysWhyNot) {
    // A target's name, whether the tap succeeds, what it reports as reached or as the obstacle,
    // and the clicks it causes.
    struct Case {
        const char* name;
        bool ok;
        std::string what;
        std::vector<std::string> clicks;
    };
    const std::vector<Case> cases{
        {"Play", true, "\"Play\"", {"Play"}},
        {"Caption", true, "\"Play\"", {"Play"}},  // a part of a button taps the button
        {"Backdrop", true, "the pointer (no receiver there)", {}},
        {"Covered", false, "\"Covered\" is covered by \"Top\"", {}},
        {"UnderSheet", false, "\"UnderSheet\" is covered by an element that takes no presses", {}},
        {"Off", false, "\"Off\" takes no presses now", {}},
        {"Hidden", false, "no active interface or 3D object named \"Hidden\"", {}},
        {"Far", false, "\"Far\" is not on the screen", {}},
        {"Nobody", false, "no active interface or 3D object named \"Nobody\"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen is shared by all the cases, so clicks from the one before are dropped first.
        clicks.clear();
        const HeadlessTap::Outcome got = HeadlessTap::tap(engine, c.name);
        EXPECT_EQ(got.ok, c.ok);
        EXPECT_EQ(got.what, c.what);
        EXPECT_EQ(clicks, c.clicks) << "the click comes with the tap, before any frame";
        // Two more frames must add no click. A tap that clicked the button directly and also moved
        // the pointer over it would be counted twice here.
        engine.frame(kFrame);
        engine.frame(kFrame);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(TapScreen, OverNoReceiverThePointerIsDownOneFrameAndUpTheNext) {
    ASSERT_TRUE(HeadlessTap::tap(engine, "Backdrop").ok);
    // The tap only prepares the press: the pointer is still up until the next frame takes it in.
    EXPECT_FALSE(engine.input().pointerHeld());
    engine.frame(kFrame);
    EXPECT_TRUE(engine.input().pointerDown());
    // The press lands on the centre of "Backdrop": 600 + 100/2 = 650 and 400 + 100/2 = 450.
    EXPECT_EQ(engine.input().pointerPosition(), Vec2(650, 450));
    engine.frame(kFrame);
    // The release needs no further call; the second frame brings it by itself.
    EXPECT_TRUE(engine.input().pointerUp());
    EXPECT_FALSE(engine.input().pointerHeld());
}

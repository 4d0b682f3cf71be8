// The interface toolkit: layout, press dispatch, controls, event lists, the
// immediate-mode pass and the renderer's walk.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Ui.h"

using namespace eng;

namespace {

// Builds small scenes in a real engine, drives them with queued input, scripted taps or direct
// calls, and compares what comes out with expected values. Most results are flattened into strings
// first: rectangles, press notifications, interface draws and drawables each become short text, so
// one comparison checks content and order together. Tests on the shared fixture write to a single
// journal, which is cleared between phases. Layout is read straight after a change, while queued
// input and the immediate-mode pass need a frame to take effect.
constexpr double kFrame = 1.0 / 60;

// An empty list joins to an empty string, which is how the tables below express that nothing was
// notified.
std::string join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
    return out;
}

// The %g format drops trailing zeros and keeps six significant digits, so whole numbers print
// without a decimal point and tiny rounding errors do not break a comparison.
std::string str(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g,%g,%g,%g)", r.x, r.y, r.width, r.height);
    return buf;
}

// Records every press notification as "object:kind".
struct Pedal : Component, PointerHandler {
    // Borrowed from the test; the component only appends to it.
    std::vector<std::string>* journal;
    explicit Pedal(std::vector<std::string>& j) : journal(&j) {}
    // The object's name is read at the time of the event, so several pedals can share one journal
    // and still be told apart.
    void note(const char* kind) { journal->push_back(gameObject().name() + ":" + kind); }
    void onPointerDown(const PointerEventData&) override { note("down"); }
    void onPointerUp(const PointerEventData&) override { note("up"); }
    void onPointerClick(const PointerEventData&) override { note("click"); }
};

// A canvas at 1280x720 (scale 1) and helpers that place elements by their
// bottom-left corner in screen pixels.
struct UiScene : ::testing::Test {
    Engine engine;
    std::vector<std::string> journal;  // press notifications and clicks, in order

    GameObject& canvas(const std::string& name, int sortOrder = 0) {
        GameObject& o = engine.createObject(name);
        o.addComponent<Canvas>().setSortOrder(sortOrder);
        return o;
    }
    // With both anchors and the pivot at the parent's lower-left corner, the position is a plain
    // offset from that corner and the size delta is the size itself. Nested boxes add up: a box at
    // (80,80) inside one at (100,100) starts at (180,180). Only a rect is added; what makes the
    // element visible or pressable is up to the caller.
    GameObject& box(const std::string& name, GameObject& parent, float x, float y, float w, float h) {
        GameObject& o = engine.createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.setAnchors({0, 0}, {0, 0});
        rt.setPivot({0, 0});
        rt.setAnchoredPosition({x, y});
        rt.setSizeDelta({w, h});
        return o;
    }
    // The listener copies the name, because the reference parameter may refer to a temporary that
    // is gone by the time of a click.
    Button& button(const std::string& name, GameObject& parent, float x, float y, float w, float h) {
        GameObject& o = box(name, parent, x, y, w, h);
        auto& b = o.addComponent<Button>();
        b.onClick.add([this, name] { journal.push_back(name + ":onClick"); });
        return b;
    }
    // Runs a frame for each event, so a press and its release are handled in separate frames.
    void pointer(bool down, Vec2 at) {
        engine.input().queuePointerButton(down, at);
        engine.frame(kFrame);
    }
    void click(Vec2 at) {
        pointer(true, at);
        pointer(false, at);
    }
    // Turns a null receiver into an empty string, matching the empty receiver in the dispatch
    // table.
    std::string receiverName(Vec2 at) {
        GameObject* o = engine.ui().receiverAt(at);
        return o ? o->name() : "";
    }
};

}  // namespace

// ---------------------------------------------------------------- layout

TEST(UiLayout, AnchorsPivotAndOffsetsAtTwoScreenSizes) {
    // The same element is measured at both screen sizes, so a case also proves that a resize
    // reaches an existing layout. In the bottom-right case the anchor is (1280,0) and the offset
    // puts the pivot, the element's own lower-right corner, at (1270,10). Subtracting the width of
    // 100 gives x = 1170.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Vec3 localPosition, localScale;
        const char* at720;   // 1280x720, scale 1
        const char* at1440;  // 2560x1440, scale 2
    };
    // Where the anchors differ, the size delta is added to the span between them: 1280 - 40 = 1240
    // wide, which leaves 20 on each side. In the last case the local position moves the pivot from
    // (640,360) to (740,360), and the scale of 2 grows the rect around it, so the left edge is 740
    // - 100 = 640. At double the canvas scale the move of 100 counts as 200 pixels.
    const Case cases[] = {
        {"centred fixed size", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {0, 0, 0}, {1, 1, 1},
         "(540,310,200,100)", "(1080,620,400,200)"},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {0, 0, 0}, {1, 1, 1},
         "(20,20,1240,680)", "(40,40,2480,1360)"},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {0, 0, 0}, {1, 1, 1},
         "(1170,10,100,50)", "(2340,20,200,100)"},
        {"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {0, 0, 0}, {1, 1, 1},
         "(0,640,1280,80)", "(0,1280,2560,160)"},
        {"moved and scaled by its transform", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {100, 0, 0},
         {2, 2, 1}, "(640,260,200,200)", "(1280,520,400,400)"},
    };
    for (const Case& c : cases) {
        Engine engine;
        GameObject& root = engine.createObject("Canvas");
        root.addComponent<Canvas>();
        GameObject& o = engine.createObject("element", &root);
        auto& rt = o.addComponent<RectTransform>();
        rt.setAnchors(c.anchorMin, c.anchorMax);
        rt.setPivot(c.pivot);
        rt.setAnchoredPosition(c.position);
        rt.setSizeDelta(c.size);
        o.transform().setLocalPosition(c.localPosition);
        o.transform().setLocalScale(c.localScale);
        EXPECT_EQ(str(rt.rect()), c.at720) << c.name;
        // No frame runs between the resize and the next read, so the rect has to be worked out
        // from the current screen size when asked.
        engine.app().setScreenSize(2560, 1440);
        EXPECT_EQ(str(rt.rect()), c.at1440) << c.name;
    }
}

// Checks that rects nest through anchors and that a parent's scale reaches its children. The left
// child spans half of the panel's 400 units, so it is 200 wide. Doubling the panel about its
// centre (640,360) makes it (240,160,800,400), and the child again takes the left half, 400 by
// 400.
TEST(UiLayout, ChildrenLiveInTheirParentsRectAndFollowItsScale) {
    Engine engine;
    GameObject& root = engine.createObject("Canvas");
    root.addComponent<Canvas>();
    GameObject& panel = engine.createObject("panel", &root);
    auto& prt = panel.addComponent<RectTransform>();
    prt.setSizeDelta({400, 200});  // centred: (440,260,400,200)
    GameObject& left = engine.createObject("left", &panel);
    auto& lrt = left.addComponent<RectTransform>();
    lrt.setAnchors({0, 0}, {0.5f, 1});
    lrt.setSizeDelta({0, 0});
    // An object without a rect passes its parent's through.
    GameObject& holder = engine.createObject("holder", &panel);
    GameObject& inner = engine.createObject("inner", &holder);
    auto& irt = inner.addComponent<RectTransform>();
    // Filling the parent area gives the panel's rect here, because the holder in between has none
    // of its own.
    irt.stretch();

    EXPECT_EQ(str(lrt.rect()), "(440,260,200,200)");
    EXPECT_EQ(str(irt.rect()), "(440,260,400,200)");
    panel.transform().setLocalScale({2, 2, 1});  // about the panel's centre
    EXPECT_EQ(str(lrt.rect()), "(240,160,400,400)");
    // The layout scale accumulates down the tree: the canvas gives 1, the panel 2, and the child
    // adds nothing of its own.
    EXPECT_EQ(lrt.layout().scale, Vec2(2, 2));
}

// The blend is geometric: the width ratio to the power (1 - match) times the height ratio to the
// power match. At 1920x720 the ratios are 1.5 and 1, so an even match gives the square root of
// 1.5, about 1.2247. An arithmetic mean would give 1.25, and would not let a double width and a
// half height cancel out.
TEST(UiLayout, CanvasScaleBlendsWidthAndHeight) {
    struct Case {
        int w, h;
        float match;
        float expected;
        // Zero means no floor, so rows that omit it check the blend alone.
        float minSide = 0;
    };
    const Case cases[] = {
        {1280, 720, 0.5f, 1}, {2560, 1440, 0.5f, 2}, {640, 360, 0.5f, 0.5f},
        {1920, 720, 0.0f, 1.5f}, {1920, 720, 1.0f, 1}, {1920, 720, 0.5f, 1.2247449f},
        {2560, 360, 0.5f, 1},  // twice as wide, half as high: cancels out
        // A floor on the layout's short side: a tall phone keeps 720 units across, others are unchanged.
        {780, 1688, 0.5f, 780.0f / 720, 720}, {360, 640, 0.5f, 0.5f, 720}, {1280, 720, 0.5f, 1, 720},
        {2560, 360, 0.5f, 0.5f, 720},
    };
    // The floor applies when the short side divided by the blended scale falls below it. At
    // 2560x360 the blend is 1, leaving only 360 units of height, so the scale drops to 360 / 720 =
    // 0.5. At 360x640 the blend is already 0.5 and the short side is exactly 720 units, so nothing
    // changes.
    for (const Case& c : cases) {
        Engine engine;
        engine.app().setScreenSize(c.w, c.h);
        auto& canvas = engine.createObject("Canvas").addComponent<Canvas>();
        canvas.setMatchWidthOrHeight(c.match);
        canvas.setMinimumLayoutSide(c.minSide);
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5) << c.w << "x" << c.h << " match " << c.match;
    }
    Engine engine;
    engine.app().setScreenSize(2560, 1440);
    auto& fixed = engine.createObject("Canvas").addComponent<Canvas>();
    // In this mode the screen size is ignored; the default mode would give 2 at this resolution.
    fixed.setScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    EXPECT_EQ(fixed.scaleFactor(), 1);
}

// The left and bottom edges belong to the rect and the right and top edges do not, so two rects
// that share an edge never both contain a point on it. Here x = 40 is 10 + 30 and therefore
// outside. The overlap runs from 30 to 40 and from 50 to 60, hence 10 by 10.
TEST(UiLayout, RectContainsIsHalfOpenAndIntersectClips) {
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_TRUE(r.contains({39.9f, 59.9f}));
    EXPECT_FALSE(r.contains({40, 30}));
    EXPECT_FALSE(r.contains({20, 60}));
    EXPECT_EQ(str(r.intersect({30, 50, 100, 100})), "(30,50,10,10)");
    EXPECT_TRUE(r.intersect({100, 100, 5, 5}).empty());
}

// ---------------------------------------------------------------- dispatch

TEST_F(UiScene, TopmostReceiverTakesThePress) {
    // Each case starts from the same two overlapping buttons and changes one thing. A covers 100
    // to 300 on both axes and B covers 150 to 350, so the probe at (200,200) lies in both and the
    // winner depends only on the dispatch rules.
    struct Case {
        const char* name;
        // Runs once the canvas and both buttons exist, so whatever it adds comes later in creation
        // order.
        std::function<void(UiScene&, GameObject& root, GameObject& a, GameObject& b)> setUp;
        const char* receiver;
        const char* clicked;
    };
    const Case cases[] = {
        {"later sibling draws on top", [](UiScene&, GameObject&, GameObject&, GameObject&) {}, "B", "B:onClick"},
        {"inactive element is skipped",
         [](UiScene&, GameObject&, GameObject&, GameObject& b) { b.setActive(false); }, "A", "A:onClick"},
        {"disabled control is skipped",
         [](UiScene&, GameObject&, GameObject&, GameObject& b) { b.getComponent<Button>()->setEnabled(false); },
         "A", "A:onClick"},
        {"group that does not block lets the press through",
         [](UiScene&, GameObject&, GameObject&, GameObject& b) {
             b.addComponent<CanvasGroup>().setBlocksRaycasts(false);
         },
         "A", "A:onClick"},
        {"child draws over its parent",
         [](UiScene& s, GameObject&, GameObject& a, GameObject& b) {
             b.setActive(false);
             s.button("C", a, 80, 80, 50, 50);  // at (180,180) on the screen
         },
         "C", "C:onClick"},
        {"icon inside a button belongs to the button",
         [](UiScene& s, GameObject&, GameObject&, GameObject& b) {
             // The image is hit first but has no press handler, so the press goes up to the button
             // that holds it.
             s.box("Icon", b, 0, 0, 200, 200).addComponent<Image>();
         },
         "B", "B:onClick"},
        {"plain image on top swallows the press",
         [](UiScene& s, GameObject& root, GameObject&, GameObject&) {
             // The cover is hit first and neither it nor its parent handles presses. The press
             // stops there instead of falling through to B, which lies under it but is not its
             // ancestor.
             s.box("Cover", root, 0, 0, 1280, 720).addComponent<Image>();
         },
         "", ""},
        {"image that is no raycast target lets it through",
         [](UiScene& s, GameObject& root, GameObject&, GameObject&) {
             s.box("Cover", root, 0, 0, 1280, 720).addComponent<Image>().setRaycastTarget(false);
         },
         "B", "B:onClick"},
        {"higher canvas sort order wins over creation order",
         [](UiScene& s, GameObject&, GameObject&, GameObject&) {
             GameObject& top = s.canvas("Top", 1);
             // Covers the probe point too, so only the sort order decides between D and B.
             s.button("D", top, 0, 0, 400, 400);
         },
         "D", "D:onClick"},
        {"lower canvas sort order loses",
         [](UiScene& s, GameObject&, GameObject&, GameObject&) {
             GameObject& top = s.canvas("Under", -1);
             s.button("D", top, 0, 0, 400, 400);
         },
         "B", "B:onClick"},
        {"disabled canvas takes nothing",
         [](UiScene& s, GameObject&, GameObject&, GameObject&) {
             GameObject& top = s.canvas("Top", 1);
             s.button("D", top, 0, 0, 400, 400);
             top.getComponent<Canvas>()->setEnabled(false);
         },
         "B", "B:onClick"},
        {"non-interactable group: the button takes the press but does not click",
         [](UiScene&, GameObject&, GameObject&, GameObject& b) {
             // Unlike turning off raycast blocking, this keeps B as the receiver: the press is
             // used up without a click and does not reach A.
             b.addComponent<CanvasGroup>().setInteractable(false);
         },
         "B", ""},
        {"non-interactable button does not click",
         [](UiScene&, GameObject&, GameObject&, GameObject& b) { b.getComponent<Button>()->setInteractable(false); },
         "B", ""},
    };
    for (const Case& c : cases) {
        journal.clear();
        GameObject& root = canvas("Canvas");
        GameObject& a = button("A", root, 100, 100, 200, 200).gameObject();
        GameObject& b = button("B", root, 150, 150, 200, 200).gameObject();
        c.setUp(*this, root, a, b);
        // Receiver and click are checked separately because they can differ: a non-interactable
        // button is still the receiver although it stays silent.
        EXPECT_EQ(receiverName({200, 200}), c.receiver) << c.name;
        click({200, 200});
        EXPECT_EQ(join(journal), c.clicked) << c.name;
        // Clears out the extra canvases that some cases add along with the shared one; a leftover
        // canvas could catch the press of the next case.
        for (GameObject* o : engine.roots()) engine.destroyImmediate(*o);
    }
}

TEST_F(UiScene, ReleaseOverThePressedElementClicks) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // press at the first point, move through the middle ones, release at the last
        const char* expected;
    };
    const Vec2 in{50, 50}, out{500, 500};
    // A click needs the press and the release on the same element; where the pointer went in
    // between does not matter. The up notification comes before the click ones, and a release with
    // no press on the element reports nothing at all.
    const Case cases[] = {
        {"press and release inside", {in, in}, "Gas:down Gas:up Gas:onClick Gas:click"},
        {"released outside", {in, out}, "Gas:down Gas:up"},
        {"dragged out and back in", {in, out, in}, "Gas:down Gas:up Gas:onClick Gas:click"},
        {"pressed outside, released inside", {out, in}, ""},
    };
    GameObject& root = canvas("Canvas");
    Button& gas = button("Gas", root, 0, 0, 100, 100);
    gas.gameObject().addComponent<Pedal>(journal);
    for (const Case& c : cases) {
        journal.clear();
        pointer(true, c.path.front());
        // Visits only the points between the first and the last, so a two-point path skips the
        // loop.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
            engine.input().queuePointerMove(c.path[i]);
            engine.frame(kFrame);
        }
        pointer(false, c.path.back());
        EXPECT_EQ(join(journal), c.expected) << c.name;
    }
}

// An element hidden during a press must still get its up notification, or something like a held
// pedal would stay down for good. That up ends the press, so showing the element again and
// releasing over it adds neither a second up nor a click.
TEST_F(UiScene, HiddenWhileHeldStillHearsTheReleaseButDoesNotClick) {
    GameObject& root = canvas("Canvas");
    GameObject& gas = button("Gas", root, 0, 0, 100, 100).gameObject();
    gas.addComponent<Pedal>(journal);
    pointer(true, {50, 50});
    gas.setActive(false);
    engine.frame(kFrame);
    EXPECT_EQ(join(journal), "Gas:down Gas:up");
    gas.setActive(true);
    pointer(false, {50, 50});
    EXPECT_EQ(join(journal), "Gas:down Gas:up") << "the press is over; nothing more arrives";
}

// Presses are tracked by finger id, so ending one touch leaves the other element held.
TEST_F(UiScene, EachFingerKeepsItsOwnPress) {
    GameObject& root = canvas("Canvas");
    // These boxes have neither a button nor an image: a component that handles pointer events is
    // enough to make an element a receiver.
    box("Brake", root, 0, 0, 100, 100).addComponent<Pedal>(journal);
    box("Gas", root, 200, 0, 100, 100).addComponent<Pedal>(journal);
    Input& in = engine.input();
    in.queueTouch(0, TouchPhase::Began, {50, 50});
    in.queueTouch(1, TouchPhase::Began, {250, 50});
    engine.frame(kFrame);
    EXPECT_EQ(join(journal), "Brake:down Gas:down");
    journal.clear();
    // The finger moves but stays within the brake's rect, so its release still counts as a click.
    in.queueTouch(0, TouchPhase::Moved, {60, 50});
    engine.frame(kFrame);
    in.queueTouch(0, TouchPhase::Ended, {60, 50});
    engine.frame(kFrame);
    EXPECT_EQ(join(journal), "Brake:up Brake:click") << "the other finger still holds the gas";
    journal.clear();
    // The position is still inside the gas pedal, so the missing click is due to the cancelled
    // phase and not to where the finger was.
    in.queueTouch(1, TouchPhase::Canceled, {250, 50});
    engine.frame(kFrame);
    EXPECT_EQ(join(journal), "Gas:up") << "a cancelled touch does not click";
}

// The value goes from on to off by the click, back to on silently, then off again by the tap. Only
// the click and the tap notify, and both report false, which is why the expected list holds false
// twice.
TEST_F(UiScene, ToggleFlipsOnClickAndNotifiesOnlyOnChange) {
    GameObject& root = canvas("Canvas");
    GameObject& sfx = box("Sfx", root, 0, 0, 100, 100);
    auto& toggle = sfx.addComponent<Toggle>();
    auto& check = box("Checkmark", sfx, 0, 0, 100, 100).addComponent<Image>();
    // The check mark covers the whole toggle; as a raycast target it would be what the press hits
    // first.
    check.setRaycastTarget(false);
    toggle.setGraphic(&check);
    std::vector<bool> values;
    toggle.onValueChanged.add([&](bool on) { values.push_back(on); });

    ASSERT_TRUE(toggle.isOn());
    click({50, 50});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(check.enabled()) << "the check mark follows the value";
    toggle.setIsOn(false);          // same value: silent
    toggle.setIsOn(true, false);    // changed without notification
    EXPECT_TRUE(check.enabled());
    // The silent change had turned the toggle on, so this tap turns it off and brings the second
    // notification.
    EXPECT_TRUE(engine.ui().tap("Sfx"));
    EXPECT_EQ(values, (std::vector<bool>{false, false}));

    toggle.setInteractable(false);
    click({50, 50});
    EXPECT_FALSE(toggle.isOn()) << "a non-interactable toggle keeps its value";
    EXPECT_EQ(values.size(), 2u);
}

// The value follows the pointer's place along the bar. The bar starts at x = 100 and is 200 wide,
// so a press at 150 is a quarter of the way, or 2.5 on a range of 0 to 10.
TEST_F(UiScene, SliderFollowsPressAndDragWithinItsRange) {
    GameObject& root = canvas("Canvas");
    GameObject& bar = box("Progress", root, 100, 0, 200, 20);
    auto& slider = bar.addComponent<Slider>();
    auto& fill = box("Fill", bar, 0, 0, 200, 20).addComponent<Image>();
    slider.setFillImage(&fill);
    slider.setRange(10, 0);  // put in order
    std::vector<float> values;
    slider.onValueChanged.add([&](float v) { values.push_back(v); });

    pointer(true, {150, 10});
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    // The bar ends at x = 300, so this point is outside it. The drag still reaches the slider that
    // took the press, and the result is held at the end of the range.
    engine.input().queuePointerMove({400, 10});
    engine.frame(kFrame);
    EXPECT_FLOAT_EQ(slider.value(), 10) << "clamped to the maximum";
    EXPECT_FLOAT_EQ(fill.fillAmount(), 1);
    pointer(false, {400, 10});
    slider.setWholeNumbers(true);
    // Rounds to 3 and notifies. Neither the release at the same point nor the switch to whole
    // numbers adds an entry, since the value stays 10 through both.
    slider.setValue(3.4f);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 10, 3}));
}

// ---------------------------------------------------------------- scripted taps

TEST_F(UiScene, TapPressAndReleaseByName) {
    GameObject& root = canvas("Canvas");
    GameObject& pause = button("Btn_Pause", root, 0, 0, 100, 100).gameObject();
    pause.addComponent<Pedal>(journal);
    button("Btn_Hidden", root, 200, 0, 100, 100).gameObject().setActive(false);
    // The group sits on the parent, so the check covers a button that is unreachable because of an
    // ancestor's setting.
    GameObject& blocked = box("Blocked", root, 400, 0, 100, 100);
    blocked.addComponent<CanvasGroup>().setBlocksRaycasts(false);
    button("Btn_Blocked", blocked, 0, 0, 100, 100);

    // A scripted tap delivers its whole sequence before returning; no frame runs before the
    // journal is read. The order is the same as for a real press and release.
    EXPECT_TRUE(engine.ui().tap("Btn_Pause"));
    EXPECT_EQ(join(journal), "Btn_Pause:down Btn_Pause:up Btn_Pause:onClick Btn_Pause:click");

    journal.clear();
    // Press and release as separate calls add up to the same sequence as one tap, with the element
    // held in between.
    EXPECT_TRUE(engine.ui().press("Btn_Pause"));
    EXPECT_EQ(join(journal), "Btn_Pause:down");
    EXPECT_TRUE(engine.ui().release("Btn_Pause"));
    EXPECT_EQ(join(journal), "Btn_Pause:down Btn_Pause:up Btn_Pause:onClick Btn_Pause:click");

    journal.clear();
    // A name that does not exist, a hidden button and one that takes no raycasts all fail alike:
    // the call returns false, logs the quoted name and notifies nobody.
    for (const char* name : {"Missing", "Btn_Hidden", "Btn_Blocked"}) {
        EXPECT_FALSE(engine.ui().tap(name)) << name;
        EXPECT_TRUE(engine.log().contains(std::string("\"") + name + "\"")) << name;
    }
    EXPECT_FALSE(engine.ui().release("Btn_Pause")) << "nothing is pressed";
    EXPECT_TRUE(journal.empty());
}

// ---------------------------------------------------------------- event lists

TEST(UiEventList, ConfiguredAndInvokedInOrder) {
    // The numbers trace each call: both listeners run for 1, only the first for 2 after the second
    // is removed, and the first again for 3.
    EventList<int> list;
    EXPECT_FALSE(list.configured());
    std::vector<std::string> calls;
    list.add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    const auto idB = list.add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    EXPECT_TRUE(list.configured());
    EXPECT_EQ(list.size(), 2u);
    list.invoke(1);
    EXPECT_TRUE(list.remove(idB));
    // An id works for one removal; a second attempt returns false and leaves the other entry in
    // place.
    EXPECT_FALSE(list.remove(idB));
    list.invoke(2);
    EventList<int> copy = list;
    copy.clear();
    list.invoke(3);
    EXPECT_EQ(join(calls), "a1 b1 a2 a3") << "a cleared copy leaves the original alone";
    EXPECT_FALSE(copy.configured());
}

// A listener may clear, extend or shrink the list that is calling it. Entries cleared during a run
// are skipped even if their turn had not come, and entries added during it wait for the next run.
TEST(UiEventList, CallablesMayChangeTheListWhileItRuns) {
    EventList<> list;
    std::vector<std::string> calls;
    // Clears the list (destroying its own entry) while running, then uses its captures.
    std::string tag = "first";
    // The tag is captured by copy and read after the clear, so the running callable must stay
    // alive until it returns even though its entry has left the list.
    list.add([&, tag] {
        list.clear();
        list.add([&] { calls.push_back("added"); });
        calls.push_back(tag);
    });
    list.add([&] { calls.push_back("removed"); });
    list.invoke();
    EXPECT_EQ(join(calls), "first") << "cleared entries stop at once; added ones wait";
    list.invoke();
    EXPECT_EQ(join(calls), "first added");

    EventList<> selfRemoving;
    // Declared before the listener so that it can be captured by reference; the id is known only
    // once add() has returned.
    EventList<>::Id self = 0;
    int runs = 0;
    self = selfRemoving.add([&] { ++runs; selfRemoving.remove(self); });
    selfRemoving.invoke();
    selfRemoving.invoke();
    EXPECT_EQ(runs, 1);
}

// An entry bound to an object is skipped once that object is destroyed, so the count stays at 1
// after the second run. It still counts as configured, so that test cannot tell whether anything
// will actually run.
TEST(UiEventList, BoundEntriesStopWithTheirObject) {
    Engine engine;
    GameObject& target = engine.createObject("target");
    EventList<> list;
    int calls = 0;
    list.add(target, [&] { ++calls; });
    list.invoke();
    engine.destroyImmediate(target);
    list.invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(list.configured()) << "still configured: the binding is scene data";
}

// ---------------------------------------------------------------- immediate mode

namespace {

// Writes one line per event. Pointer events carry their position and drags their delta as well,
// while a repaint is logged by name only.
struct GuiRecorder : Component {
    std::vector<std::string>* journal;
    std::string id;
    bool consumeDown = false;
    GuiRecorder(std::vector<std::string>& j, std::string name) : journal(&j), id(std::move(name)) {}
    void onGui(GuiEvent& e) override {
        // Indexed by the numeric event type, so the order must match the enumeration; reordering
        // either one would mislabel the lines.
        static const char* names[] = {"Layout", "Repaint", "MouseDown", "MouseDrag", "MouseUp"};
        std::string line = id + ":" + names[e.type];
        if (e.type != GuiEvent::Repaint) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "@%g,%g", e.mousePosition.x, e.mousePosition.y);
            line += buf;
        }
        if (e.type == GuiEvent::MouseDrag) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "d%g,%g", e.delta.x, e.delta.y);
            line += buf;
        }
        journal->push_back(line);
        // The event is used after it is logged, so the component that stops it still shows up in
        // the journal.
        if (consumeDown && e.type == GuiEvent::MouseDown) e.use();
    }
};

// Draws a stat bar: an empty track with a fill clipped to its share.
struct StatBar : Component {
    // A share of the full width: 0.25 of 200 shows 50 units.
    float fill = 0.25f;
    // Each group shifts the origin and narrows the clip for what is drawn inside it. The full
    // texture keeps its width of 200 and is cut by the inner group, so the bar is uncovered rather
    // than squeezed as the share changes. The spinner and the label come after both groups are
    // closed and use screen coordinates.
    void onGui(GuiEvent&) override {
        Ui& ui = engine().ui();
        ui.beginGroup({100, 50, 200, 20});
        ui.drawTexture({0, 0, 200, 20}, "emptyTex");
        ui.beginGroup({0, 0, 200 * fill, 20});
        ui.drawTexture({0, 0, 200, 20}, "fullTex");
        ui.endGroup();
        ui.drawTexture({300, 0, 10, 10}, "outside");  // beyond the group: clipped away
        ui.endGroup();
        ui.drawTexture({600, 300, 64, 64}, "spinner", 90);
        ui.label({10, 10, 100, 20}, "Speed");
    }
};

// Leaves its group open. If the group carried over, the next component's draws would be shifted by
// (500,500) and clipped to 10 by 10.
struct Unbalanced : Component {
    void onGui(GuiEvent&) override { engine().ui().beginGroup({500, 500, 10, 10}); }
};

}  // namespace

// Each frame offers pointer events to the enabled components in creation order, then repaints
// them. Interface positions count downwards from the top of the 720-high screen while input counts
// upwards, so y = 700 arrives as 20. The drag from (100,700) to (130,690) therefore has a delta of
// (30,10).
TEST(UiGui, PointerEventsThenRepaintInCreationOrder) {
    std::vector<std::string> j;
    Engine engine;
    auto& first = engine.createObject("first").addComponent<GuiRecorder>(j, "1");
    engine.createObject("second").addComponent<GuiRecorder>(j, "2");
    engine.createObject("off").addComponent<GuiRecorder>(j, "off").setEnabled(false);
    Input& in = engine.input();

    struct Step {
        std::function<void()> queue;
        const char* expected;
    };
    // The steps build on each other: button state and last pointer position carry over, so their
    // order matters.
    const Step steps[] = {
        {[&] { in.queuePointerMove({100, 700}); }, "1:Repaint 2:Repaint"},
        {[&] { in.queuePointerButton(true, {100, 700}); }, "1:MouseDown@100,20 2:MouseDown@100,20 1:Repaint 2:Repaint"},
        {[&] { in.queuePointerMove({130, 690}); }, "1:MouseDrag@130,30d30,10 2:MouseDrag@130,30d30,10 1:Repaint 2:Repaint"},
        {[&] { in.queuePointerButton(false, {130, 690}); }, "1:MouseUp@130,30 2:MouseUp@130,30 1:Repaint 2:Repaint"},
        {[&] { in.queuePointerMove({200, 600}); }, "1:Repaint 2:Repaint"},  // a move without the button is no drag
        {[&] {
             // Using the event hides it from the second component only; the repaint that follows
             // still reaches both.
             first.consumeDown = true;
             in.queuePointerButton(true, {10, 710});
         },
         "1:MouseDown@10,10 1:Repaint 2:Repaint"},  // a used event stops there
    };
    for (const Step& s : steps) {
        j.clear();
        s.queue();
        engine.frame(kFrame);
        EXPECT_EQ(join(j), s.expected);
    }
}

// Recorded draws hold final screen rects and clips. The inner group clips to 200 * 0.25 = 50
// units, starting at x = 100. The texture named "outside" would start at 400, beyond the group's
// right edge at 300, so it is not recorded and four commands remain.
TEST(UiGui, GroupsOffsetAndClipRecordedDraws) {
    Engine engine;
    engine.createObject("bars").addComponent<StatBar>();
    engine.frame(kFrame);
    std::vector<std::string> got;
    for (const GuiCommand& c : engine.ui().guiCommands()) {
        char rot[32];
        std::snprintf(rot, sizeof rot, " r%g", c.rotationDegrees);
        got.push_back((c.kind == GuiCommand::Kind::Label ? c.text : c.texture) + " " + str(c.rect) + " clip " +
                      str(c.clip) + (c.rotationDegrees != 0 ? rot : ""));
    }
    const std::vector<std::string> expected{
        "emptyTex (100,50,200,20) clip (100,50,200,20)",
        "fullTex (100,50,200,20) clip (100,50,50,20)",
        "spinner (600,300,64,64) clip (0,0,1280,720) r90",
        "Speed (10,10,100,20) clip (0,0,1280,720)",
    };
    EXPECT_EQ(got, expected);
    engine.frame(kFrame);
    EXPECT_EQ(engine.ui().guiCommands().size(), 4u) << "each pass replaces the last one's draws";
}

// The leaking object is created first, so its open group would spoil the bars drawn after it
// unless it is closed for it.
TEST(UiGui, MisuseIsLoggedAndContained) {
    Engine engine;
    engine.createObject("leaky").addComponent<Unbalanced>();
    engine.createObject("bars").addComponent<StatBar>();
    engine.frame(kFrame);
    EXPECT_TRUE(engine.log().contains("\"leaky\" left 1 interface group(s) open"));
    ASSERT_FALSE(engine.ui().guiCommands().empty());
    EXPECT_EQ(str(engine.ui().guiCommands().front().rect), "(100,50,200,20)") << "the next component starts clean";

    // The frame is over, so both calls fall outside the interface pass. They leave the recorded
    // commands as they were, and the count stays at the four draws of the bars.
    engine.ui().drawTexture({0, 0, 10, 10}, "late");
    engine.ui().endGroup();
    EXPECT_TRUE(engine.log().contains("Ui::drawTexture is only valid inside onGui"));
    EXPECT_EQ(engine.ui().guiCommands().size(), 4u);
}

// ---------------------------------------------------------------- renderer walk

TEST_F(UiScene, DrawablesInSortAndDepthOrderWithGroupAlpha) {
    // Created first but sorted above the main canvas, so its badge must come last in the walk.
    GameObject& over = canvas("Over", 1);
    box("Badge", over, 0, 0, 10, 10).addComponent<Image>().setSprite("badge");
    GameObject& root = canvas("Main", 0);
    GameObject& panel = box("Panel", root, 0, 0, 400, 300);
    panel.addComponent<Image>().setSprite("panel");
    panel.addComponent<CanvasGroup>().setAlpha(0.5f);
    GameObject& row = box("Row", panel, 10, 10, 100, 40);
    // Group alphas multiply down the tree: 0.5 from the panel times 0.5 here gives 0.25 for the
    // row.
    row.addComponent<CanvasGroup>().setAlpha(0.5f);
    auto& label = row.addComponent<Text>("Speed");
    label.setFontSize(20);
    label.setColor(Color::red());
    auto& bar = box("Bar", panel, 10, 60, 100, 10).addComponent<Image>();
    // Out of range; the walk reports it as 1.
    bar.setFillAmount(1.7f);
    box("Gone", panel, 0, 0, 5, 5).addComponent<Image>().setEnabled(false);
    box("Off", panel, 0, 0, 5, 5).addComponent<Image>();
    // Children count from zero in creation order: Row, Bar, Gone, Off. Adding a box before this
    // line would make the index hide a different one.
    panel.transform().child(3)->gameObject().setActive(false);
    box("Clear", panel, 0, 0, 5, 5).addComponent<Image>().setColor(Color::clear());
    // Doubles the canvas scale after everything is built, so rects and font size come out doubled:
    // 20 becomes 40.
    engine.app().setScreenSize(2560, 1440);

    std::vector<std::string> got;
    engine.ui().forEachDrawable([&](const UiDrawItem& item) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s a%g fill%g font%g %s", item.object->name().c_str(), item.color.a,
                      item.fillAmount, item.fontSize, str(item.rect).c_str());
        got.push_back(buf);
    });
    // Three boxes are left out: a disabled image, an inactive object and a fully transparent
    // image.
    const std::vector<std::string> expected{
        "Panel a0.5 fill1 font0 (0,0,800,600)",
        "Row a0.25 fill1 font40 (20,20,200,80)",
        "Bar a0.5 fill1 font0 (20,120,200,20)",
        "Badge a1 fill1 font0 (0,0,20,20)",
    };
    EXPECT_EQ(got, expected);
    EXPECT_FLOAT_EQ(CanvasGroup::alphaAt(row), 0.25f);
}

// An outlined text: one item carrying its outline colour, faded with the
// text; a plain one carries none.
TEST_F(UiScene, OutlinedTextCarriesItsFadedOutline) {
    GameObject& root = canvas("Main", 0);
    GameObject& row = box("Row", root, 10, 10, 100, 40);
    row.addComponent<CanvasGroup>().setAlpha(0.5f);
    auto& label = row.addComponent<Text>("Speed");
    label.setFontSize(20);
    label.setOutline(Color(0, 0, 0, 0.8f));
    box("Plain", root, 0, 0, 5, 5).addComponent<Text>("x");
    engine.app().setScreenSize(2560, 1440);

    std::vector<std::string> got;
    engine.ui().forEachDrawable([&](const UiDrawItem& item) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s %s r%g a%g outline a%g %s", item.object->name().c_str(),
                      item.text.c_str(), item.color.r, item.color.a, item.outline.a, str(item.rect).c_str());
        got.push_back(buf);
    });
    // The group's 0.5 fades both colours: the text goes from 1 to 0.5 and the outline from 0.8 to
    // 0.4. An outline alpha of zero is what marks the plain text as having none.
    const std::vector<std::string> expected{"Row Speed r1 a0.5 outline a0.4 (20,20,200,80)",
                                            "Plain x r1 a1 outline a0 (0,0,10,10)"};
    EXPECT_EQ(got, expected);
}

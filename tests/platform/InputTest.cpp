// Input: key, pointer and touch edges across frames, smoothed and virtual
// axes, pointer-delta axes, key names and scripted input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

using namespace eng;

namespace {

// At this step a rate of 3 per second moves a smoothed axis by 3 / 60 = 0.05 a frame, which is
// where the axis values below come from.
constexpr double kFrame = 1.0 / 60;

// Each test gets a fresh Engine, so no held key, axis value or log line carries over from another
// test. The reference must stay declared after engine, because members are initialised in
// declaration order.
struct InputFixture : ::testing::Test {
    Engine engine;
    Input& in = engine.input();

    // Queued events become readable only once a frame has run, so the tests queue first, call
    // this, and then read.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
};

// The three answers about one key kept together, so that one comparison catches a wrong edge as
// well as a wrong held state.
struct KeyEdges {
    bool held, down, up;
    bool operator==(const KeyEdges& o) const { return held == o.held && down == o.down && up == o.up; }
};

KeyEdges edges(const Input& in, Key key) { return {in.getKey(key), in.getKeyDown(key), in.getKeyUp(key)}; }

// Spells the flags out for failure messages; gtest has no printer for this struct and would show
// its raw bytes.
std::string str(const KeyEdges& e) {
    return std::string("held=") + (e.held ? "1" : "0") + " down=" + (e.down ? "1" : "0") + " up=" + (e.up ? "1" : "0");
}

// Records what onUpdate saw, to show that frame hooks read this frame's state.
struct KeyWatcher : Component {
    // One entry per onUpdate call, in frame order.
    std::vector<bool> downs;
    void onUpdate() override { downs.push_back(engine().input().getKeyDown(Key::Space)); }
};

}  // namespace

// ---------------------------------------------------------------- keys

TEST_F(InputFixture, KeyEdgesAcrossFrames) {
    // The events in queued go in before the frame, and expected is what the key reads after it.
    // The rows share one Input, so each starts from the state the row before it left, and their
    // order matters.
    struct Step {
        const char* what;
        std::vector<std::pair<Key, bool>> queued;
        KeyEdges expected;
    };
    const std::vector<Step> steps = {
        {"nothing yet", {}, {false, false, false}},
        {"pressed", {{Key::Space, true}}, {true, true, false}},
        {"held", {}, {true, false, false}},
        {"repeat while held is no new press", {{Key::Space, true}}, {true, false, false}},
        {"released", {{Key::Space, false}}, {false, false, true}},
        {"idle", {}, {false, false, false}},
        {"stray release", {{Key::Space, false}}, {false, false, false}},
        // Press and release between two frames: each edge gets its own frame.
        {"quick tap: press", {{Key::Space, true}, {Key::Space, false}}, {true, true, false}},
        {"quick tap: release", {}, {false, false, true}},
        {"after tap", {}, {false, false, false}},
    };
    for (const Step& s : steps) {
        // All events of a row are queued before its single frame, which is how the quick tap gets
        // a press and a release into the same gap.
        for (const auto& [key, down] : s.queued) in.queueKey(key, down);
        frames();
        EXPECT_EQ(edges(in, Key::Space), s.expected) << s.what << ": " << str(edges(in, Key::Space));
    }
}

TEST_F(InputFixture, EachKeyKeepsItsOwnEdgesAndBackKeyIsEscape) {
    // A deferred release of one key does not hold back other keys.
    in.queueKey(Key::A, true);
    // This release lands in the same gap as its press, so it is put off to the second frame, where
    // getKeyUp(Key::A) sees it.
    in.queueKey(Key::A, false);
    in.queueKey(Key::Escape, true);
    // Unknown and Count are enum values without a key behind them; queueing them must leave both
    // reading as not held.
    in.queueKey(Key::Unknown, true);
    in.queueKey(Key::Count, true);
    frames();
    EXPECT_TRUE(in.getKeyDown(Key::A));
    EXPECT_TRUE(in.backKeyDown());
    EXPECT_TRUE(in.backKeyHeld());
    EXPECT_FALSE(in.getKey(Key::Unknown));
    EXPECT_FALSE(in.getKey(Key::Count));
    EXPECT_TRUE(in.anyKeyDown());

    in.queueKey(Key::Escape, false);
    frames();
    EXPECT_TRUE(in.getKeyUp(Key::A));
    EXPECT_FALSE(in.backKeyDown());
    EXPECT_TRUE(in.backKeyUp());
    // The second frame brings only releases, the deferred one of A and the one of Escape, so no
    // key counts as newly pressed.
    EXPECT_FALSE(in.anyKeyDown());
}

TEST_F(InputFixture, UpdateHooksSeeThisFramesEdgesAndLateEventsWaitForTheNextFrame) {
    // The watcher is attached before the first frame, so its list opens with a frame that has no
    // press.
    auto& watcher = engine.createObject("watcher").addComponent<KeyWatcher>();
    frames();
    in.queueKey(Key::Space, true);
    EXPECT_FALSE(in.getKey(Key::Space)) << "queued events show only from the next frame";
    // The first of these frames delivers the press and the second finds the key merely held. With
    // the frame run earlier, that makes false, true, false.
    frames(2);
    EXPECT_EQ(watcher.downs, (std::vector<bool>{false, true, false}));
}

TEST_F(InputFixture, ReleaseAllLetsGoOfEverythingHeld) {
    in.queueKey(Key::Up, true);
    in.queuePointerButton(true, {10, 10});
    in.queueTouch(4, TouchPhase::Began, {50, 60});
    frames();
    // The releases are delivered like queued events: they appear in the next frame as up edges, so
    // code waiting for a release still gets one.
    in.releaseAll();
    frames();
    EXPECT_TRUE(in.getKeyUp(Key::Up));
    EXPECT_FALSE(in.getKey(Key::Up));
    EXPECT_TRUE(in.pointerUp());
    ASSERT_EQ(in.touchCount(), 1);
    // The finger ends as Canceled and not as Ended, at its last known position, so a reader can
    // tell it apart from a finger that was lifted.
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(in.touch(0).position, Vec2(50, 60));
    frames();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.pointerHeld());
}

TEST(InputKeys, NamesRoundTripAndAliases) {
    // Walks the enum by number, so a key below keyCount that has no name, or shares its name with
    // another key, fails here.
    for (int i = 1; i < keyCount; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
    // Letter case does not matter ("SPACE"), nor does a space or an underscore between words
    // ("down arrow", "left_shift"). A name that matches no key gives Unknown, and "10" is not cut
    // down to its first digit.
    const std::vector<std::pair<const char*, Key>> cases = {
        {"space", Key::Space},          {"SPACE", Key::Space},          {"a", Key::A},
        {"LeftArrow", Key::Left},       {"left", Key::Left},            {"down arrow", Key::Down},
        {"Escape", Key::Escape},        {"esc", Key::Escape},           {"RightControl", Key::RightControl},
        {"right ctrl", Key::RightControl}, {"left_shift", Key::LeftShift}, {"Return", Key::Enter},
        {"1", Key::Digit1},             {"Alpha0", Key::Digit0},        {"f12", Key::F12},
        {"", Key::Unknown},             {"Joystick", Key::Unknown},     {"F13", Key::Unknown},
        {"10", Key::Unknown},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(keyFromName(name), key) << '"' << name << '"';
    EXPECT_EQ(keyName(Key::Unknown), "Unknown");
    EXPECT_EQ(keyName(Key::Count), "Unknown");
    EXPECT_EQ(keyName(Key::Left), "Left");
}

// ---------------------------------------------------------------- pointer

TEST_F(InputFixture, PointerEdgesPositionAndDelta) {
    in.queuePointerMove({100, 200});  // first report places the pointer, no movement
    frames();
    EXPECT_EQ(in.pointerPosition(), Vec2(100, 200));
    EXPECT_EQ(in.pointerDelta(), Vec2(0, 0));
    EXPECT_FALSE(in.pointerHeld());

    // The button event carries its own position, 10 to the right of the last one. It is therefore
    // reported as a Move followed by a Down, and the step counts towards the delta.
    in.queuePointerButton(true, {110, 200});
    frames();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_FALSE(in.pointerUp());
    EXPECT_EQ(in.pointerDelta(), Vec2(10, 0));
    ASSERT_EQ(in.pointerEvents().size(), 2u);
    EXPECT_EQ(in.pointerEvents()[0].type, PointerEvent::Type::Move);
    EXPECT_EQ(in.pointerEvents()[1].type, PointerEvent::Type::Down);

    // Two moves in one gap add up. The delta runs from (110, 200), where the last frame left the
    // pointer, to (125, 180), which gives (15, -20).
    in.queuePointerMove({120, 190});
    in.queuePointerMove({125, 180});
    frames();
    EXPECT_FALSE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), Vec2(125, 180));
    EXPECT_EQ(in.pointerDelta(), Vec2(15, -20));

    in.queuePointerButton(false, {125, 180});
    frames();
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_EQ(in.pointerDelta(), Vec2(0, 0));

    // The event list covers one frame only; with nothing queued it is empty again and does not
    // repeat the Up.
    frames();
    EXPECT_FALSE(in.pointerUp());
    EXPECT_TRUE(in.pointerEvents().empty());
}

TEST_F(InputFixture, QuickClickBetweenFramesShowsDownThenUp) {
    in.queuePointerButton(true, {5, 5});
    in.queuePointerButton(false, {5, 5});
    in.queuePointerMove({50, 5});  // after the release: must not move the held pointer
    // The press takes this frame and the release waits for the next. The move queued behind the
    // release waits with it, so events keep their order and the pointer stays at (5, 5) while the
    // button is down.
    frames();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_FALSE(in.pointerUp());
    EXPECT_EQ(in.pointerPosition(), Vec2(5, 5));
    frames();
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), Vec2(50, 5));
}

// ---------------------------------------------------------------- touches

TEST_F(InputFixture, TouchPhasesAcrossFrames) {
    // touch(i) goes by place in the list, while the finger id stays with the finger. The id 7
    // shows that the two need not match.
    in.queueTouch(7, TouchPhase::Began, {10, 20});
    frames();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).fingerId, 7);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);

    // A finger that is down and has no event in the gap reads as Stationary for that frame.
    frames();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);

    in.queueTouch(7, TouchPhase::Moved, {14, 17});
    in.queueTouch(3, TouchPhase::Began, {300, 40});
    frames();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(0).position, Vec2(14, 17));
    // Measured from (10, 20), where the finger landed: 14 - 10 = 4 and 17 - 20 = -3.
    EXPECT_EQ(in.touch(0).deltaPosition, Vec2(4, -3));
    EXPECT_EQ(in.touch(1).fingerId, 3) << "touches keep the order the fingers went down";
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Began);

    in.queueTouch(7, TouchPhase::Ended, {14, 17});
    frames();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.touch(0).deltaPosition, Vec2(0, 0));
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Stationary);

    frames();
    ASSERT_EQ(in.touchCount(), 1) << "an ended touch shows for exactly one frame";
    // Finger 3 moves from index 1 to index 0 once finger 7 is gone, so an index must not be kept
    // across frames.
    EXPECT_EQ(in.touch(0).fingerId, 3);
    // An index outside the list gives a touch with finger id -1, on either side of the range.
    EXPECT_EQ(in.touch(5).fingerId, -1);
    EXPECT_EQ(in.touch(-1).fingerId, -1);
}

TEST_F(InputFixture, TapBetweenFramesShowsBeganThenEnded) {
    in.queueTouch(1, TouchPhase::Began, {10, 10});
    in.queueTouch(1, TouchPhase::Ended, {10, 10});
    in.queueTouch(1, TouchPhase::Began, {90, 90});  // the same id again
    in.queueTouch(1, TouchPhase::Stationary, {0, 0});  // derived only: ignored
    in.queueTouch(2, TouchPhase::Moved, {0, 0});       // never went down: ignored
    // Two of the five queued events are dropped. The other three all concern finger 1 and take one
    // frame each, and the fourth frame has nothing left to deliver, hence Stationary.
    const std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                              TouchPhase::Stationary};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        frames();
        ASSERT_EQ(in.touchCount(), 1) << "frame " << i;
        EXPECT_EQ(in.touch(0).phase, expected[i]) << "frame " << i;
    }
    // The position is that of the second landing; had the ignored Stationary event been applied,
    // it would read (0, 0).
    EXPECT_EQ(in.touch(0).position, Vec2(90, 90));
}

TEST_F(InputFixture, FirstFingerDrivesThePointer) {
    in.queueTouch(1, TouchPhase::Began, {200, 300});
    frames();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_EQ(in.pointerPosition(), Vec2(200, 300));
    EXPECT_EQ(in.pointerDelta(), Vec2(0, 0)) << "landing a finger is not a movement";

    in.queueTouch(2, TouchPhase::Began, {600, 300});  // a second finger does not move the pointer
    in.queueTouch(1, TouchPhase::Moved, {210, 295});
    frames();
    EXPECT_FALSE(in.pointerDown());
    EXPECT_EQ(in.pointerPosition(), Vec2(210, 295));
    // Only finger 1 counts: (210, 295) less (200, 300).
    EXPECT_EQ(in.pointerDelta(), Vec2(10, -5));

    // Lifting the second finger must not let go of the pointer, which still belongs to finger 1.
    in.queueTouch(2, TouchPhase::Ended, {600, 300});
    frames();
    EXPECT_TRUE(in.pointerHeld());

    // A cancel releases the pointer as well, so a drag does not stay down when its finger is taken
    // away.
    in.queueTouch(1, TouchPhase::Canceled, {210, 295});
    frames();
    EXPECT_TRUE(in.pointerUp());

    // Both fingers are gone by now, so finger 5 is the first one down and would press the pointer
    // if this setting had no effect.
    in.setTouchesDrivePointer(false);
    in.queueTouch(5, TouchPhase::Began, {1, 1});
    frames();
    EXPECT_FALSE(in.pointerDown());
}

TEST_F(InputFixture, AccelerationAndMobileFlag) {
    EXPECT_EQ(in.acceleration(), Vec3(0, 0, 0));
    EXPECT_FALSE(in.isMobile());
    in.setAcceleration({0.3f, -0.1f, -0.9f});
    EXPECT_EQ(in.acceleration(), Vec3(0, 0, 0)) << "a reading shows from the next frame";
    frames();
    EXPECT_EQ(in.acceleration(), Vec3(0.3f, -0.1f, -0.9f));
    // The flag is a setting and not a frame reading, so it shows without a frame in between.
    in.setMobile(true);
    EXPECT_TRUE(in.isMobile());
}

// ---------------------------------------------------------------- axes

TEST_F(InputFixture, KeyAxisSmoothingTable) {
    // Right held for 30 frames, then released; values after each frame count at 1/60 s.
    struct Row {
        int frame;
        float horizontal;
    };
    const std::vector<Row> table = {
        {1, 0.05f}, {2, 0.10f}, {10, 0.5f}, {19, 0.95f}, {20, 1.0f}, {30, 1.0f},   // rising 3/s
        {31, 0.95f}, {40, 0.5f}, {49, 0.05f}, {50, 0.0f}, {60, 0.0f},              // falling 3/s
    };
    in.queueKey(Key::Right, true);
    int frame = 0;
    for (const Row& row : table) {
        // Runs on to the frame the row names. The rows must stay in ascending order, because the
        // engine cannot go back.
        while (frame < row.frame) {
            // Queued once frame 30 is done, so frame 31 is the first to see the release: 1.0 -
            // 0.05 = 0.95.
            if (frame == 30) in.queueKey(Key::Right, false);
            frames();
            ++frame;
        }
        EXPECT_NEAR(in.getAxis("Horizontal"), row.horizontal, 1e-4f) << "after frame " << row.frame;
        // The raw axis follows the key without smoothing. At frame 30 the key is still held, so
        // that frame belongs to the 1 side.
        EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), frame <= 30 ? 1.0f : 0.0f) << "after frame " << row.frame;
    }
}

TEST_F(InputFixture, KeyAxesReadTheirKeysAndSnapOnReversal) {
    struct Case {
        const char* name;
        Key key;
        const char* axis;
        float sign;
    };
    const std::vector<Case> cases = {
        {"right arrow", Key::Right, "Horizontal", 1}, {"D", Key::D, "Horizontal", 1},
        {"left arrow", Key::Left, "Horizontal", -1},  {"A", Key::A, "Horizontal", -1},
        {"up arrow", Key::Up, "Vertical", 1},         {"W", Key::W, "Vertical", 1},
        {"down arrow", Key::Down, "Vertical", -1},    {"S", Key::S, "Vertical", -1},
    };
    for (const Case& c : cases) {
        // A new engine for each row starts the axis at 0 with no other key held, so ten frames
        // reach 10 * 0.05 = 0.5 in the direction of the key.
        Engine e;
        Input& input = e.input();
        input.queueKey(c.key, true);
        for (int i = 0; i < 10; ++i) e.frame(kFrame);
        EXPECT_NEAR(input.getAxis(c.axis), 0.5f * c.sign, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(input.getAxisRaw(c.axis), c.sign) << c.name;
    }

    // Reversing jumps to 0 before moving the other way.
    in.queueKey(Key::Right, true);
    frames(10);
    in.queueKey(Key::Right, false);
    in.queueKey(Key::Left, true);
    // The axis stands at 0.5 here. Falling at the normal rate would leave it at 0.45; dropping to
    // 0 first and then taking one step left gives -0.05.
    frames();
    EXPECT_NEAR(in.getAxis("Horizontal"), -0.05f, 1e-4f);
    // Both directions held cancel out.
    in.queueKey(Key::D, true);
    frames();
    EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
    // Left is still held, so D brings the raw sum to 0 and the smoothed value falls back one step,
    // from -0.05 to 0.
    EXPECT_NEAR(in.getAxis("Horizontal"), 0.0f, 1e-4f);
}

TEST_F(InputFixture, VirtualAxisCombinesWithKeys) {
    struct Case {
        const char* name;
        Key held;        // held for 10 frames (smoothed 0.5), Unknown for none
        float virtualValue;
        float axis, raw;
    };
    const std::vector<Case> cases = {
        {"virtual alone", Key::Unknown, 0.3f, 0.3f, 0.3f},
        {"keys larger", Key::Right, 0.3f, 0.5f, 1.0f},
        {"virtual larger, opposite", Key::Right, -0.8f, -0.8f, 1.0f},
        {"left keys larger", Key::Left, -0.2f, -0.5f, -1.0f},
        {"clamped high", Key::Unknown, 2.0f, 1.0f, 1.0f},
        {"clamped low", Key::Left, -7.0f, -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        Engine e;
        Input& input = e.input();
        input.setVirtualAxis("Horizontal", c.virtualValue);
        if (c.held != Key::Unknown) input.queueKey(c.held, true);
        for (int i = 0; i < 10; ++i) e.frame(kFrame);
        // The two sources are not added: the one further from 0 wins. Right held for ten frames
        // gives 0.5, which beats 0.3 but loses to -0.8.
        EXPECT_NEAR(input.getAxis("Horizontal"), c.axis, 1e-4f) << c.name;
        // The raw reading weighs the virtual value against the unsmoothed key, so Right counts as
        // 1 here and beats -0.8. The two readings of one axis can thus have opposite signs.
        EXPECT_NEAR(input.getAxisRaw("Horizontal"), c.raw, 1e-4f) << c.name;
    }

    // Held until changed; reset clears both the smoothed and the virtual value.
    in.setVirtualAxis("Horizontal", -0.6f);
    // Up builds 5 * 0.05 = 0.25 on the other axis, so the reset has a key-driven value to clear
    // besides the virtual ones.
    in.queueKey(Key::Up, true);
    frames(5);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -0.6f);
    in.setVirtualAxis("Steer", 0.4f);  // any name becomes an axis once given a value
    // No frame runs between setting and reading: a virtual value counts at once.
    EXPECT_FLOAT_EQ(in.getAxis("Steer"), 0.4f);
    // Takes effect without a frame too, and leaves the key state alone, which is why Up can pull
    // again afterwards.
    in.resetAxes();
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Steer"), 0.0f);
    frames();
    EXPECT_NEAR(in.getAxis("Vertical"), 0.05f, 1e-4f) << "a held key pulls again from 0";
    // The name stays known after the reset, so reading it then is not reported as an unknown axis.
    EXPECT_FALSE(engine.log().contains("Steer"));
}

TEST_F(InputFixture, MouseAxesFollowADrag) {
    in.queuePointerButton(true, {100, 100});
    frames();
    in.queuePointerMove({120, 95});
    in.queuePointerMove({130, 90});
    frames();
    // The axis is the frame's pointer delta times 0.1: from (100, 100) to (130, 90) is (30, -10),
    // giving 3 and -1. Unlike the key axes it is not limited to the range -1 to 1.
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(in.getAxisRaw("Mouse X"), 3.0f);
    frames();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.0f) << "no movement this frame";

    // A finger drag drives the same axes.
    in.queuePointerButton(false, {130, 90});
    frames();
    // The jump from (130, 90) to the landing point is no movement, so the drag is measured from
    // (400, 400): -20 and 30, times 0.1.
    in.queueTouch(0, TouchPhase::Began, {400, 400});
    frames();
    in.queueTouch(0, TouchPhase::Moved, {380, 430});
    frames();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), -2.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), 3.0f);
}

TEST_F(InputFixture, UnknownAxisReadsZeroAndIsLoggedOnce) {
    EXPECT_FLOAT_EQ(in.getAxis("Horizontl"), 0.0f);
    EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontl"), 0.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Other"), 0.0f);
    // getAxis and getAxisRaw share the record of names already reported, so two reads of one bad
    // name leave one line, while another bad name gets its own.
    EXPECT_EQ(engine.log().count("Horizontl"), 1u);
    EXPECT_EQ(engine.log().count("Other"), 1u);
    const auto lines = engine.log().lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().level, LogLevel::Error);
    EXPECT_FLOAT_EQ(in.getAxis("horizontal"), 0.0f) << "axis names are case-sensitive";
}

// ---------------------------------------------------------------- scripted input

TEST(ScriptedInput, AppliesDueActionsInTimeOrderStableForTies) {
    Engine engine;
    ScriptedInput script;
    std::vector<std::string> order;
    // Builds an action that appends a name. The string is copied into the action, which runs long
    // after the argument is gone, while order is shared by reference.
    auto note = [&order](const std::string& s) { return [&order, s](Input&) { order.push_back(s); }; };
    // Added first but due after the others below up to the late one, so running in order of adding
    // would fail.
    script.at(2.0, note("c"));
    script.at(1.0, note("a1"));
    script.at(1.0, note("a2"));
    // This action adds to the script while apply is still working through it, so the list has to
    // stand growing during the call.
    script.at(1.5, [&](Input&) {
        order.push_back("b");
        script.at(1.5, note("b-added"));  // already due: runs in the same call, after its peers
        script.at(9.0, note("late"));
    });
    script.at(1.5, note("b2"));

    script.apply(engine.input(), 0.5);
    EXPECT_TRUE(order.empty());
    // An action is due at exactly its own time, so those at 1.5 run now, after the ones at 1.0
    // that the clock has passed. The action b2 was added before b ran and so comes ahead of
    // b-added.
    script.apply(engine.input(), 1.5);
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "b", "b2", "b-added"}));
    script.at(0.1, note("past"));  // added after its time: runs on the next call
    script.apply(engine.input(), 2.0);
    // The time decides even among late additions: 0.1 comes before 2.0, although c was added long
    // before.
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "b", "b2", "b-added", "past", "c"}));
    EXPECT_FALSE(script.finished());
    script.apply(engine.input(), 100);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(order.back(), "late");
}

TEST(ScriptedInput, DrivesFramesLikeTheHeadlessDriver) {
    Engine engine;
    Input& in = engine.input();
    ScriptedInput script;
    // The two numbers are the start and the end of the hold, not a start and a length: (31 - 1) /
    // 60 = 0.5 and (61 - 1) / 60 = 1.0.
    script.holdKey(Key::Right, 0.5, 1.0);
    script.tap(0.25, {640, 360});
    // Lists of frame numbers, so an edge that shows twice fails just like one that comes in the
    // wrong frame.
    std::vector<int> downFrames, upFrames, tapDown, tapUp;
    for (int f = 1; f <= 90; ++f) {
        // Must come before the frame: the actions queue events, and this frame then delivers them.
        // Applied afterwards, each edge would show one frame later.
        script.apply(in, engine.time().timeSinceLevelLoad());
        engine.frame(kFrame);
        if (in.getKeyDown(Key::Right)) downFrames.push_back(f);
        if (in.getKeyUp(Key::Right)) upFrames.push_back(f);
        if (in.pointerDown()) tapDown.push_back(f);
        if (in.pointerUp()) tapUp.push_back(f);
    }
    // Applied before frame f means the clock reads (f - 1) / 60.
    EXPECT_EQ(downFrames, std::vector<int>{31});
    EXPECT_EQ(upFrames, std::vector<int>{61});
    EXPECT_EQ(tapDown, std::vector<int>{16});
    EXPECT_EQ(tapUp, std::vector<int>{17}) << "a zero-length tap still shows both edges";
    EXPECT_TRUE(script.finished());
}

// Calls by name, timers, messages and routines.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

using namespace eng;

namespace {
// Records each call with the game time at which it ran. expose ties a string to a lambda, and that
// string is what invoke, invokeRepeating and sendMessage look up, so the strings here must match
// those used in the tests.
struct Caller : Component {
    std::vector<std::pair<std::string, double>> calls;
    Caller() {
        expose("Tick", [this] { calls.emplace_back("Tick", engine().time().time()); });
        expose("Once", [this] { calls.emplace_back("Once", engine().time().time()); });
        expose("Chain", [this] {
            calls.emplace_back("Chain", engine().time().time());
            invoke("Once", 0);  // added while due timers run: fires on the next pass
        });
    }
};
}  // namespace

TEST(CallsByName, InvokeAndRepeatingTimingAndCancel) {
    Engine engine;
    auto& c = engine.createObject("c").addComponent<Caller>();
    c.invoke("Once", 3.0f);
    c.invokeRepeating("Tick", 0.8f, 0.8f);
    // 179 frames end at about 2.983 s, one frame short of the 3.0 s at which "Once" falls due, so
    // just the three ticks are in the list.
    for (int i = 0; i < 179; ++i) engine.frame(1.0 / 60);
    ASSERT_EQ(c.calls.size(), 3u);  // ticks at 0.8, 1.6, 2.4
    // 0.8 s is 48 frames of 1/60 s. The float 0.8f lies slightly above 0.8, yet the call must not
    // slip to frame 49.
    EXPECT_DOUBLE_EQ(c.calls[0].second, 48.0 / 60);
    engine.frame(1.0 / 60);  // t = 3.0 exactly
    ASSERT_EQ(c.calls.size(), 4u);
    EXPECT_EQ(c.calls.back().first, "Once");
    EXPECT_TRUE(c.isInvoking("Tick"));
    // Without a name this cancels the repeating call too. The 120 frames that follow would
    // otherwise bring the next tick at 3.2 s.
    c.cancelInvoke();
    EXPECT_FALSE(c.isInvoking("Tick"));
    for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(c.calls.size(), 4u);
}

TEST(CallsByName, TimerAddedDuringPassFiresNextPassAndTimeScaleZeroStops) {
    Engine engine;
    auto& c = engine.createObject("c").addComponent<Caller>();
    c.invoke("Chain", 0.0f);
    engine.frame(1.0 / 60);
    ASSERT_EQ(c.calls.size(), 1u);
    engine.frame(1.0 / 60);
    ASSERT_EQ(c.calls.size(), 2u);
    // With the scale at zero the 60 frames add no game time, so the 0.1 s are still whole
    // afterwards and take six frames to run out.
    c.invoke("Once", 0.1f);
    engine.time().setTimeScale(0);
    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(c.calls.size(), 2u);
    engine.time().setTimeScale(1);
    for (int i = 0; i < 6; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(c.calls.size(), 3u);
}

TEST(CallsByName, UnknownNamesAndMessages) {
    Engine engine;
    GameObject& target = engine.createObject("GameController");
    auto& c = target.addComponent<Caller>();
    // The name is checked when invoke is called: the log has the entry before any frame has run.
    c.invoke("Nope", 0);
    EXPECT_TRUE(engine.log().contains("Nope"));
    // A message reaches the exposed function at once, without waiting for a frame.
    engine.sendMessage(target, "Once");
    EXPECT_EQ(c.calls.size(), 1u);
    engine.log().clear();
    engine.sendMessage(target, "OnGameStart");  // receiver optional: no error
    EXPECT_FALSE(engine.log().contains("OnGameStart"));
    engine.sendMessage(target, "OnGameStart", true);
    EXPECT_TRUE(engine.log().contains("OnGameStart"));
    // A destroyed owner's timers never fire.
    c.invoke("Once", 0.1f);
    // The object goes at the end of the first frame, well before the timer's 0.1 s are up. From
    // then on c refers to a dead component, so nothing is read through it after the loop.
    engine.destroy(target);
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60);
}

namespace {
// One routine that passes through each kind of wait in turn. The frame number in two of the
// entries lets the test pin the exact frame of the resume.
struct Waiter : Component {
    std::vector<std::string> log;
    bool flag = false;
    Routine run() {
        log.push_back("begin");
        co_await wait(1.0);
        log.push_back("after 1s @" + std::to_string(engine().time().frameCount()));
        co_await nextFrame();
        log.push_back("next frame @" + std::to_string(engine().time().frameCount()));
        co_await waitUntil([this] { return flag; });
        log.push_back("flag");
        co_await waitRealtime(0.5);
        log.push_back("realtime");
    }
};
}  // namespace

TEST(Routines, WaitsAcrossTimeScaleZeroAndStopWithOwner) {
    Engine engine;
    auto& w = engine.createObject("w").addComponent<Waiter>();
    w.startRoutine(w.run());
    EXPECT_EQ(w.log, std::vector<std::string>{"begin"}) << "runs at once up to its first wait";
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60);
    engine.time().setTimeScale(0);
    for (int i = 0; i < 100; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(w.log.size(), 1u) << "game time stopped";
    engine.time().setTimeScale(1);
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60);
    ASSERT_EQ(w.log.size(), 2u);
    // 30 frames give half a second, 100 stopped frames add nothing, and 30 more complete the
    // second: 30 + 100 + 30 = 160.
    EXPECT_EQ(w.log[1], "after 1s @160");
    engine.frame(1.0 / 60);
    EXPECT_EQ(w.log[2], "next frame @161");
    engine.time().setTimeScale(0);
    // The condition is still polled while the time scale is zero, so one frame is enough to see
    // the flag.
    w.flag = true;
    engine.frame(1.0 / 60);
    EXPECT_EQ(w.log.back(), "flag");
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(w.log.back(), "realtime") << "real-time waits ignore the time scale";

    auto& w2 = engine.createObject("w2").addComponent<Waiter>();
    w2.startRoutine(w2.run());
    // The routine is already suspended in its one-second wait here. The 120 frames cover two
    // seconds, well past the moment at which it would have resumed.
    engine.destroy(w2.gameObject());
    engine.time().setTimeScale(1);
    for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60);  // no resume of a dead owner (ASan would catch it)
}

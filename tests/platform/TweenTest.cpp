// The tween service: targets, delays, callbacks, time scale, punch and shake,
// cancelling, destroyed targets and tweens started from callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/TweenService.h"

using namespace eng;

namespace {

// Durations in the tests turn into frame counts through this step: 0.5 s is 30 frames and 1 s is
// 60.
constexpr double kFrame = 1.0 / 60;

void run(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.frame(kFrame);
}

// The comparison includes equality, so a tolerance of 0 is usable and demands exact values.
bool near(const Vec3& a, const Vec3& b, float tol) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
}

std::string str(const Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Holds a colour and an alpha the way a text or material adapter would.
struct Tinted : Component {
    Color color = Color::white();
    float alpha = 1;
};

}  // namespace

TEST(Tween, TransformTweensReachExactTargetsAfterDelay) {
    struct Case {
        const char* name;
        // Start, read and write go through the same property, so one test body can drive all five
        // kinds of tween.
        std::function<TweenHandle(TweenService&, GameObject&, const Vec3&)> start;
        std::function<Vec3(GameObject&)> read;
        std::function<void(GameObject&, const Vec3&)> write;
        Vec3 lateStart, target;
        float tolerance;  // world-space kinds go through the parent's matrix
    };
    const std::vector<Case> cases = {
        {"move", [](TweenService& s, GameObject& o, const Vec3& v) { return s.move(o, v, 1.0f); },
         [](GameObject& o) { return o.transform().position(); },
         [](GameObject& o, const Vec3& v) { o.transform().setPosition(v); }, {2, 0, 0}, {5, -3, 8}, 1e-4f},
        {"moveLocal", [](TweenService& s, GameObject& o, const Vec3& v) { return s.moveLocal(o, v, 1.0f); },
         [](GameObject& o) { return o.transform().localPosition(); },
         [](GameObject& o, const Vec3& v) { o.transform().setLocalPosition(v); }, {2, 0, 0}, {5, -3, 8}, 0},
        {"scale", [](TweenService& s, GameObject& o, const Vec3& v) { return s.scale(o, v, 1.0f); },
         [](GameObject& o) { return o.transform().localScale(); },
         [](GameObject& o, const Vec3& v) { o.transform().setLocalScale(v); }, {2, 2, 2}, {0.8f, 3, 0.1f}, 0},
        {"rotate", [](TweenService& s, GameObject& o, const Vec3& v) { return s.rotate(o, v, 1.0f); },
         [](GameObject& o) { return o.transform().localEulerAngles(); },
         [](GameObject& o, const Vec3& v) { o.transform().setLocalEulerAngles(v); }, {0, 30, 0}, {20, 90, 10}, 0},
        {"rotateWorld", [](TweenService& s, GameObject& o, const Vec3& v) { return s.rotateWorld(o, v, 1.0f); },
         [](GameObject& o) { return o.transform().eulerAngles(); },
         [](GameObject& o, const Vec3& v) { o.transform().setEulerAngles(v); }, {0, 30, 0}, {20, 90, 10}, 1e-3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        // The parent is shifted and turned so that world and local values differ. A world-space
        // tween that wrote local values would miss its target.
        GameObject& parent = engine.createObject("parent");
        parent.transform().setLocalPosition({1, 2, 3});
        parent.transform().setLocalEulerAngles({0, 40, 0});
        GameObject& obj = engine.createObject("obj", &parent);

        int completions = 0;
        // All three components start at -99, far from any target, so a completion that never ran
        // cannot pass for one that saw the final value.
        Vec3 atCompletion{-99};
        std::vector<float> progress;
        auto h = c.start(engine.tweens(), obj, c.target)
                     .delay(0.5f)
                     .onUpdate([&](float p) { progress.push_back(p); })
                     .onComplete([&] {
                         ++completions;
                         atCompletion = c.read(obj);
                     });
        EXPECT_TRUE(engine.tweens().isTweening(obj));

        // The timeline in frames: 15, then the late write, 29 still waiting, 30 begins, 60
        // halfway, 89 not yet complete, 90 done. That is the 0.5 s delay plus the 1 s duration.
        run(engine, 15);
        c.write(obj, c.lateStart);  // moved during the delay: the tween starts from here
        run(engine, 14);
        EXPECT_TRUE(progress.empty()) << "still waiting at 29 frames";
        EXPECT_TRUE(near(c.read(obj), c.lateStart, 1e-4f));
        run(engine, 1);  // t = 0.5: begins at progress 0
        // This one stops the test on failure, because progress.back() further down needs a value
        // to be there.
        ASSERT_EQ(progress.size(), 1u);
        EXPECT_TRUE(near(c.read(obj), c.lateStart, 1e-4f)) << str(c.read(obj));
        run(engine, 30);  // halfway
        // Halfway is only checked to be away from both ends, since these tweens run with the
        // default ease and its midpoint is not assumed here.
        const Vec3 mid = c.read(obj);
        EXPECT_FALSE(near(mid, c.lateStart, 1e-3f)) << str(mid);
        EXPECT_FALSE(near(mid, c.target, 1e-3f)) << str(mid);
        run(engine, 29);
        EXPECT_EQ(completions, 0);
        run(engine, 1);  // t = 1.5
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(near(c.read(obj), c.target, c.tolerance)) << str(c.read(obj));
        EXPECT_TRUE(near(atCompletion, c.target, c.tolerance)) << "completion sees the final value";
        // Exactly 1, not merely close to it, so code hanging on the update callback can rely on
        // seeing the end.
        EXPECT_EQ(progress.back(), 1.0f);
        for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
        EXPECT_FALSE(h.active());
        EXPECT_FALSE(engine.tweens().isTweening(obj));
        // Another second of frames shows that a finished tween neither completes twice nor goes on
        // writing to the object.
        run(engine, 60);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(near(c.read(obj), c.target, c.tolerance));
        EXPECT_EQ(engine.tweens().runningCount(), 0);
    }
}

TEST(Tween, ValueTweenClockStartsWhenCreatedAndEndsOnTarget) {
    // Started from a frame update at t = 1.0 with a 0.5 s delay and 0.5 s duration:
    // the first value comes at exactly 1.5 and the last, `to`, at exactly 2.0.
    struct Starter : Component {
        std::vector<std::pair<double, float>> values;
        double completedAt = -1;
        void onUpdate() override {
            // This relies on the clock reaching exactly 1.0 after sixty frames. If it missed, no
            // tween would start and the check for an empty list below would stop the test.
            if (engine().time().time() != 1.0) return;
            engine()
                .tweens()
                .value(Ref<Object>(this), 0.7f, 0.1f, 0.5f,
                       [this](float v) { values.emplace_back(engine().time().time(), v); })
                .delay(0.5f)
                .ease(Ease::InOutCubic)
                .onComplete([this] { completedAt = engine().time().time(); });
        }
    };
    Engine engine;
    auto& s = engine.createObject("tally").addComponent<Starter>();
    // 150 frames are 2.5 s, half a second past the expected end, so late extra values would show
    // up in the count.
    run(engine, 150);
    ASSERT_FALSE(s.values.empty());
    EXPECT_DOUBLE_EQ(s.values.front().first, 1.5);
    EXPECT_FLOAT_EQ(s.values.front().second, 0.7f);
    EXPECT_DOUBLE_EQ(s.values.back().first, 2.0);
    EXPECT_EQ(s.values.back().second, 0.1f) << "exactly the target, not 0.7 - 0.6";
    EXPECT_DOUBLE_EQ(s.completedAt, 2.0);
    // From 1.5 to 2.0 there are 30 frame steps, and both ends deliver a value, which makes 31.
    EXPECT_EQ(s.values.size(), 31u);
}

TEST(Tween, TimeScaleZeroFreezesGameTimeButNotRealtime) {
    Engine engine;
    // Both start at -1, outside the tweened range of 0 to 1, so a tween that never wrote is
    // noticed.
    float game = -1, real = -1;
    bool gameDone = false, realDone = false;
    engine.tweens().value(0, 1, 1.0f, [&](float v) { game = v; }).ease(Ease::Linear).onComplete([&] {
        gameDone = true;
    });
    engine.tweens()
        .value(0, 1, 1.0f, [&](float v) { real = v; })
        .ease(Ease::Linear)
        .realtime()
        .onComplete([&] { realDone = true; });
    run(engine, 30);
    EXPECT_NEAR(game, 0.5f, 1e-5f);
    // Both tweens are at 0.5 here. During the next 60 frames the realtime one finishes its
    // remaining half second, while the other must hold its value and then need 30 more frames once
    // the scale is back at 1.
    engine.time().setTimeScale(0);
    run(engine, 60);
    EXPECT_NEAR(game, 0.5f, 1e-5f) << "paused";
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(real, 1.0f);
    engine.time().setTimeScale(1);
    run(engine, 30);
    EXPECT_TRUE(gameDone);
    EXPECT_EQ(game, 1.0f);
}

TEST(Tween, PunchScaleAndShakePositionReturnToStart) {
    Engine engine;
    GameObject& button = engine.createObject("dayLight");
    button.transform().setLocalScale({1, 1, 1});
    GameObject& cam = engine.createObject("Main Camera");
    cam.transform().setLocalPosition({0, 3, -6});
    engine.tweens().punchScale(button, {1, 1, 0}, 0.3f);
    engine.tweens().shakePosition(cam, {1, 1, 1}, 0.6f);

    float maxScale = 1;
    float maxOffset = 0;
    bool zMoved = false;
    // 35 frames lie between the two ends: the 0.3 s punch is over after 18, while the 0.6 s shake
    // needs 36. That allows the button to be checked at rest and the camera while it still shakes.
    for (int i = 0; i < 35; ++i) {
        engine.frame(kFrame);
        const Vec3 s = button.transform().localScale();
        maxScale = std::max(maxScale, s.x);
        EXPECT_EQ(s.z, 1.0f) << "no punch along z";
        const Vec3 d = cam.transform().localPosition() - Vec3(0, 3, -6);
        // The amount is 1 on each axis, and the offset must not exceed it in either direction.
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(d[a]), 1.0f);
        maxOffset = std::max(maxOffset, std::abs(d.x));
        zMoved = zMoved || d.z != 0;
    }
    EXPECT_GT(maxScale, 1.5f) << "the punch springs out";
    EXPECT_EQ(button.transform().localScale(), Vec3(1, 1, 1));
    EXPECT_GT(maxOffset, 0.1f) << "the camera shook";
    EXPECT_TRUE(zMoved);
    run(engine, 1);  // t = 0.6
    // The comparison is exact, so no leftover offset may remain that would make a camera drift
    // over repeated shakes.
    EXPECT_EQ(cam.transform().localPosition(), Vec3(0, 3, -6));
    EXPECT_EQ(engine.tweens().runningCount(), 0);

    // The shake draws from the engine's generator: the same seed shakes the same way.
    auto trace = [](std::uint32_t seed) {
        // A separate engine per trace gives each run a generator freshly seeded, so the draws of
        // the shake depend on nothing that happened earlier in the test.
        Engine e(EngineConfig{seed, nullptr, false});
        GameObject& o = e.createObject("o");
        e.tweens().shakePosition(o, {1, 1, 1}, 0.6f);
        std::vector<Vec3> out;
        for (int i = 0; i < 10; ++i) {
            e.frame(kFrame);
            out.push_back(o.transform().localPosition());
        }
        return out;
    };
    EXPECT_EQ(trace(7), trace(7));
    EXPECT_NE(trace(7), trace(8));
}

TEST(Tween, RotateTurnsTheShortWayRound) {
    Engine engine;
    GameObject& car = engine.createObject("trafficCar");
    // From 350 to 10 the short way is 20 degrees through 360, so the linear midpoint is 0. Plain
    // interpolation of the two numbers would give (350 + 10) / 2 = 180.
    car.transform().setLocalEulerAngles({0, 350, 0});
    engine.tweens().rotate(car, {0, 10, 0}, 1.0f).ease(Ease::Linear);
    run(engine, 30);
    EXPECT_NEAR(car.transform().localEulerAngles().y, 0.0f, 1e-3f) << "via 0, not via 180";
    run(engine, 30);
    EXPECT_EQ(car.transform().localEulerAngles(), Vec3(0, 10, 0));
}

TEST(Tween, ColorAndAlphaThroughAccessorsStayInRange) {
    Engine engine;
    auto& text = engine.createObject("TotalCash").addComponent<Tinted>();
    text.alpha = 0;
    Ref<Tinted> ref(&text);
    // Both eases overshoot their range, which is why they are used: going from white to red, an
    // unclamped green channel would rise above 1 near the start and drop below 0 near the end.
    engine.tweens()
        .color(
            ref, [ref] { return ref->color; }, [ref](const Color& c) { ref->color = c; }, Color::red(), 1.0f)
        .ease(Ease::InOutBack)
        .delay(1.2f);
    engine.tweens()
        .alpha(
            ref, [ref] { return ref->alpha; }, [ref](float a) { ref->alpha = a; }, 1.0f, 1.0f)
        .ease(Ease::OutElastic);
    // 132 frames are 2.2 s, just enough for the colour's 1.2 s delay and 1 s duration.
    for (int i = 0; i < 132; ++i) {
        engine.frame(kFrame);
        for (float ch : {text.color.r, text.color.g, text.color.b, text.color.a, text.alpha}) {
            EXPECT_GE(ch, 0.0f);
            EXPECT_LE(ch, 1.0f);
        }
        // Index 70 is the 71st frame, about 1.18 s in, shortly before the delay ends.
        if (i == 70) {
            EXPECT_EQ(text.color, Color::white()) << "still in its delay";
        }
    }
    EXPECT_EQ(text.color, Color::red());
    EXPECT_EQ(text.alpha, 1.0f);
}

TEST(Tween, CancelByObjectAndById) {
    Engine engine;
    GameObject& a = engine.createObject("a");
    GameObject& b = engine.createObject("b");
    auto& aPart = a.addComponent<Tinted>();
    int calls = 0;
    engine.tweens().moveLocal(a, {10, 0, 0}, 1.0f).onComplete([&] { ++calls; });
    // The owner is a component, not the object itself. Cancelling the object must stop this one
    // too, or the shared call counter would rise.
    engine.tweens().value(Ref<Object>(&aPart), 0, 1, 1.0f, [&](float) { ++calls; }).delay(0.5f);
    auto bMove = engine.tweens().moveLocal(b, {10, 0, 0}, 1.0f);
    bool bScaled = false;
    engine.tweens().scale(b, {2, 2, 2}, 1.0f).onComplete([&] { bScaled = true; });
    run(engine, 20);
    const Vec3 aAt = a.transform().localPosition();
    // After 20 frames the value tween is still in its 0.5 s delay, so a waiting tween counts as
    // running.
    EXPECT_EQ(engine.tweens().runningCount(), 4);

    engine.tweens().cancel(a);
    EXPECT_FALSE(engine.tweens().isTweening(a));
    EXPECT_TRUE(engine.tweens().isTweening(b));
    // The handle stops just this one tween; the scale on the same object carries on and completes.
    bMove.cancel();
    EXPECT_FALSE(bMove.active());
    const Vec3 bAt = b.transform().localPosition();
    run(engine, 60);
    EXPECT_EQ(calls, 0) << "cancelled tweens call nothing";
    EXPECT_EQ(a.transform().localPosition(), aAt);
    EXPECT_EQ(b.transform().localPosition(), bAt);
    EXPECT_TRUE(bScaled);
    EXPECT_EQ(engine.tweens().runningCount(), 0);
}

TEST(Tween, DestroyedTargetOrOwnerIsDroppedSilently) {
    Engine engine;
    GameObject& obj = engine.createObject("sticker");
    auto& tint = engine.createObject("label").addComponent<Tinted>();
    int calls = 0;
    // One counter serves the updates and completions of both owned tweens, so any call from either
    // is seen.
    engine.tweens().scale(obj, {5, 5, 5}, 1.0f).onUpdate([&](float) { ++calls; }).onComplete([&] { ++calls; });
    engine.tweens().value(Ref<Object>(&tint), 0, 1, 1.0f, [&](float) { ++calls; }).onComplete([&] { ++calls; });
    auto unowned = engine.tweens().value(0, 1, 1.0f, [](float) {});
    run(engine, 10);
    calls = 0;
    // The two ways of destroying differ: the first only marks the object, so its tween gets one
    // more update in the coming frame, while the second acts at once and allows none. The tint
    // reference must not be used after it.
    engine.destroy(obj);
    engine.destroyImmediate(tint.gameObject());
    run(engine, 60);
    EXPECT_EQ(calls, 1) << "only the scale tween's update in the frame its object was marked";
    EXPECT_EQ(engine.tweens().runningCount(), 0);
    EXPECT_FALSE(unowned.active()) << "the tween without an owner ran to its end";
}

TEST(Tween, TweensStartedOrCancelledInsideCallbacks) {
    Engine engine;
    GameObject& btn = engine.createObject("Btn_Replay");
    std::vector<std::string> log;
    // Declared ahead of the callback that captures it by reference, and assigned only after that
    // tween has been created.
    TweenHandle victim;
    engine.tweens().moveLocal(btn, {1, 0, 0}, 0.5f).onComplete([&] {
        log.push_back("first@" + std::to_string(engine.time().frameCount()));
        victim.cancel();  // a tween later in the list, cancelled mid-pass
        engine.tweens().moveLocal(btn, {1, 2, 0}, 0.5f).onComplete([&] {
            log.push_back("second@" + std::to_string(engine.time().frameCount()));
        });
    });
    // The same 0.5 s duration makes this tween due in frame 30 as well, and being created second
    // it comes after the move in the pass. Its completion is therefore still pending when the
    // move's callback cancels it.
    victim = engine.tweens().value(0, 1, 0.5f, [](float) {}).onComplete([&] { log.push_back("victim"); });
    run(engine, 30);
    EXPECT_EQ(log, (std::vector<std::string>{"first@30"}));
    EXPECT_EQ(btn.transform().localPosition(), Vec3(1, 0, 0)) << "the new tween did not step in the same pass";
    // The second move was started in frame 30 and lasts 30 frames, so it ends in frame 60.
    run(engine, 30);
    EXPECT_EQ(log, (std::vector<std::string>{"first@30", "second@60"}));
    EXPECT_EQ(btn.transform().localPosition(), Vec3(1, 2, 0));
}

TEST(Tween, NewerTweenTakesOverTheChannelWhenItBegins) {
    Engine engine;
    GameObject& panel = engine.createObject("ControlSelection");
    bool firstDone = false;
    engine.tweens().moveLocal(panel, {10, 0, 0}, 1.0f).ease(Ease::Linear).onComplete([&] { firstDone = true; });
    engine.tweens().scale(panel, {2, 2, 2}, 1.0f);  // another channel: unaffected
    engine.tweens().moveLocal(panel, {0, 5, 0}, 0.5f).delay(0.5f);
    run(engine, 29);
    // After 29 frames the linear move stands at 10 * 29 / 60, about 4.83.
    EXPECT_GT(panel.transform().localPosition().x, 4.5f) << "the delayed one has not taken over yet";
    run(engine, 31);
    EXPECT_EQ(panel.transform().localPosition(), Vec3(0, 5, 0));
    EXPECT_EQ(panel.transform().localScale(), Vec3(2, 2, 2));
    // The first move would have completed at frame 60. Running on to 90 shows that it was dropped
    // for good, neither reporting completion nor pulling the panel back towards x = 10.
    run(engine, 30);
    EXPECT_FALSE(firstDone);
    EXPECT_EQ(panel.transform().localPosition(), Vec3(0, 5, 0));
}

/*
 * Drives LightChange on a small car scene and compares colours, scales and active flags with
 * values worked out by hand. The fixture loads the scene and runs one frame, so a test begins
 * after the component's start; it then sets lane flags, runs further frames and reads the results
 * from the lights' shared materials and transforms. The cases go from the start and the dark state
 * to one blinking side and then both. Pulse values depend on engine time, so they are computed
 * after the frame they belong to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "run/LightChange.h"

namespace {

// A car with two indicator lights (each a renderer with its own material) in
// a scene of the given name; the first frame runs the start.
struct Indicators {
    eng::Engine engine;
    LightChange* lights = nullptr;
    eng::GameObject* left = nullptr;
    eng::GameObject* right = nullptr;

    // The builder runs inside loadSceneNow and fills in the pointers, so they are null before that
    // call. The component's values are set there too, ahead of the first frame, so that the start
    // already sees them.
    explicit Indicators(const std::string& scene = "highway") {
        engine.scenes().add(scene, [this](eng::Engine& e) {
            eng::GameObject& car = e.createObject("Sedan(Clone)");
            left = &e.createObject("LeftLight", &car);
            right = &e.createObject("RightLight", &car);
            for (eng::GameObject* l : {left, right})
                l->addComponent<eng::MeshRenderer>(std::make_shared<eng::Material>("Indicator"));
            // Three different factors make a swapped or uniformly applied axis show up in the
            // scale checks.
            left->transform().setLocalScale(eng::Vec3(0.2f, 0.1f, 0.3f));
            lights = &car.addComponent<LightChange>();
            lights->LightLeft = left;
            lights->LightRight = right;
            lights->PrimitiveRed = 150;
            lights->PrimitiveGreen = 120;
            lights->PrimitiveBlue = 60;
            lights->BaseRed = 190;
            lights->BaseGreen = 100;
            lights->BaseBlue = 20;
            lights->Red_Activator = true;
            lights->Green_Activator = true;
            lights->RedOscilator = 80;
            lights->GreenOscilator = 40;
            lights->BlueOscilator = 40;
            lights->OscilationFrequency = 7;
        });
        engine.loadSceneNow(scene);
        engine.frame(1.0 / 60);
    }
    static eng::Color colour(eng::GameObject* light) {
        return light->getComponent<eng::Renderer>()->sharedMaterial()->color();
    }
    // Repeats the pulse from the engine's current time; the 7 has to match the OscilationFrequency
    // set by the builder.
    float wave() const { return std::sin(static_cast<float>(engine.time().time()) * 7); }
};

TEST(LightChange, StartRecordsTheScaleAndHidesTheLightsOutsideTheMenu) {
    Indicators run;
    EXPECT_EQ(run.lights->OriginalScale, eng::Vec3(0.2f, 0.1f, 0.3f));
    EXPECT_FALSE(run.left->activeSelf());
    EXPECT_FALSE(run.right->activeSelf());

    Indicators menu("MainMenu");
    EXPECT_TRUE(menu.left->activeSelf());
    EXPECT_FALSE(menu.right->activeSelf());
}

TEST(LightChange, OffShowsTheDimColourAtRestingSize) {
    Indicators run;
    run.left->transform().setLocalScale(eng::Vec3(1, 1, 1));
    run.engine.frame(1.0 / 60);
    // The dim colour is the primitive colour less 50 per channel, over 255: 150, 120 and 60 give
    // 100, 70 and 10.
    const eng::Color dim((150 - 50) / 255.0f, (120 - 50) / 255.0f, (60 - 50) / 255.0f, 1);
    for (eng::GameObject* l : {run.left, run.right}) {
        const eng::Color c = Indicators::colour(l);
        EXPECT_FLOAT_EQ(c.r, dim.r);
        EXPECT_FLOAT_EQ(c.g, dim.g);
        EXPECT_FLOAT_EQ(c.b, dim.b);
        // The scale recorded from the left light is applied to both, although the builder never
        // gave it to the right one.
        EXPECT_EQ(l->transform().localScale(), eng::Vec3(0.2f, 0.1f, 0.3f));
        EXPECT_FALSE(l->activeSelf());
    }
}

// The dark state is painted once and then kept; whatever replaces what a
// light shows makes the next dark frame paint it again.
TEST(LightChange, OffRepaintsALightWhoseLooksWereReplaced) {
    const eng::Color dim((150 - 50) / 255.0f, (120 - 50) / 255.0f, (60 - 50) / 255.0f, 1);
    struct Case {
        const char* what;
        std::function<void(eng::GameObject&)> replace;
    } cases[] = {
        {"first slot", [](eng::GameObject& l) {
             l.getComponent<eng::Renderer>()->setSharedMaterial(std::make_shared<eng::Material>("Fresh"));
         }},
        {"every slot", [](eng::GameObject& l) {
             l.getComponent<eng::Renderer>()->setMaterials({std::make_shared<eng::Material>("Fresh")});
         }},
        {"renderer replaced", [](eng::GameObject& l) {
             l.world().destroyImmediate(*l.getComponent<eng::Renderer>());
             l.addComponent<eng::MeshRenderer>(std::make_shared<eng::Material>("Fresh"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Indicators run;
        run.engine.frame(1.0 / 60);  // dark and kept
        c.replace(*run.left);
        // Proves that the replacement really changed the colour, since otherwise the check after
        // the next frame would pass without a repaint.
        ASSERT_NE(Indicators::colour(run.left), dim);
        run.engine.frame(1.0 / 60);
        EXPECT_FLOAT_EQ(Indicators::colour(run.left).r, dim.r);
        EXPECT_FLOAT_EQ(Indicators::colour(run.left).b, dim.b);
        EXPECT_FLOAT_EQ(Indicators::colour(run.right).g, dim.g);
    }
}

TEST(LightChange, OneSideBlinksActivatedChannelsExceptRed) {
    Indicators run;
    run.lights->LightActivator = true;
    run.lights->RightLane = true;
    run.engine.frame(1.0 / 60);
    EXPECT_TRUE(run.right->activeSelf());
    EXPECT_FALSE(run.left->activeSelf());
    EXPECT_EQ(run.lights->Target.get(), run.right);
    EXPECT_FALSE(run.lights->Target2);

    const float w = run.wave();
    // At a zero wave the pulse term vanishes, and the green check below could not tell a pulsing
    // light from a steady one.
    ASSERT_NE(w, 0);
    const eng::Color c = Indicators::colour(run.right);
    EXPECT_FLOAT_EQ(c.r, (190 + 60) / 255.0f);  // red never pulses
    // The builder set 80 here with Red_Activator on, so the component itself must have cleared it.
    EXPECT_EQ(run.lights->RedOscilator, 0);
    EXPECT_FLOAT_EQ(c.g, (100 + 60) / 255.0f + w * 40 / 255.0f);
    // Blue has no activator set, so it stays at its dim value of 10 / 255 instead of the lit base.
    EXPECT_FLOAT_EQ(c.b, (60 - 50) / 255.0f);
}

TEST(LightChange, HazardsPulseBothLightsTogetherWithinTheirSizeBounds) {
    Indicators run;
    run.lights->LightActivator = true;
    run.lights->LeftLane = true;
    run.lights->RightLane = true;
    const eng::Vec3 base(0.2f, 0.1f, 0.3f);
    bool grew = false;
    for (int i = 0; i < 600; ++i) {
        run.engine.frame(1.0 / 30);
        ASSERT_TRUE(run.left->activeSelf());
        ASSERT_TRUE(run.right->activeSelf());
        // The upper bound shrinks from 3 to 1.5 times the resting size as the pace goes from 0 to
        // 1. At 0.5 it is 2.25, so an x of 0.2 may reach 0.45; the small factor below allows for
        // rounding.
        const float m = eng::lerp(3.0f, 1.5f, run.lights->MultiplierPace);
        const eng::Vec3 s = run.left->transform().localScale();
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_GE(s[axis], base[axis]);
            ASSERT_LE(s[axis], m * base[axis] * 1.0001f);
        }
        ASSERT_EQ(run.right->transform().localScale(), s);
        // Lights that stayed at their resting size would pass both bounds, so growth has to be
        // seen at least once.
        grew = grew || s.x > base.x;
        ASSERT_EQ(Indicators::colour(run.right), Indicators::colour(run.left));
    }
    EXPECT_EQ(run.lights->Target.get(), run.left);
    EXPECT_EQ(run.lights->Target2.get(), run.right);
    EXPECT_TRUE(grew);
}

}  // namespace

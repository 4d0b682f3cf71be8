// Scripted taps on 3D objects: where they land and when they cannot.
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "shell/HeadlessWorldTap.h"

TEST(HeadlessWorldTap, LandsOnTheProjectedCentreOrSaysWhyNot) {
    eng::Engine engine;
    eng::GameObject& cam = engine.createObject("Camera");
    // The camera keeps its default pose, from which objects at positive z are in front and the one
    // at z = -5 is behind.
    cam.addComponent<eng::Camera>();
    // Creates a named object with a thin box collider centred on its position, so the object's
    // position is also the point a tap should aim at.
    auto box = [&](const char* name, eng::Vec3 at) {
        eng::GameObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<eng::BoxCollider>(eng::Vec3(0), eng::Vec3(1, 1, 0.2f));
        return &o;
    };
    box("Front", eng::Vec3(0, 0, 10));
    // "Front" and "Behind" lie on the same line from the camera, at 10 and 14, so the nearer one
    // blocks the tap.
    box("Behind", eng::Vec3(0, 0, 14));
    box("Aside", eng::Vec3(3, 0, 10));
    box("BehindTheCamera", eng::Vec3(0, 0, -5));
    box("FarLeft", eng::Vec3(-200, 0, 10));
    // Placed away from the other boxes, so that being inactive is the only thing that can refuse
    // it.
    eng::GameObject* hidden = box("Hidden", eng::Vec3(6, 0, 10));
    hidden->setActive(false);
    engine.frame(1.0 / 60);

    struct Case {
        const char* name;
        // Doubles as the expected result: an empty text means success, otherwise it is the exact
        // reason for the refusal.
        const char* says;  // "" when the tap lands
    };
    for (const Case& c : {Case{"Front", ""}, Case{"Aside", ""}, Case{"Behind", "\"Behind\" is hidden behind \"Front\""},
                          Case{"BehindTheCamera", "\"BehindTheCamera\" is not on the screen"},
                          Case{"FarLeft", "\"FarLeft\" is not on the screen"},
                          Case{"Hidden", "no active interface or 3D object named \"Hidden\""}}) {
        bool found = false;
        const HeadlessTap::Outcome out = HeadlessWorldTap::tap(engine, c.name, found);
        // Comparing the first character with 0 tests for an empty text.
        EXPECT_EQ(out.ok, *c.says == 0) << c.name << ": " << out.what;
        if (*c.says) {
            EXPECT_EQ(out.what, c.says);
        }
        engine.frame(1.0 / 60);
        if (out.ok) {
            // Pressed over the object's centre in this frame, released in the next.
            EXPECT_TRUE(engine.input().pointerDown()) << c.name;
            // The expected point is computed from the object's position through the same camera.
            // Half a pixel of tolerance leaves room for rounding.
            const eng::Vec3 p = cam.getComponent<eng::Camera>()->worldToScreenPoint(engine.find(c.name)->transform().position());
            EXPECT_NEAR(engine.input().pointerPosition().x, p.x, 0.5f);
            EXPECT_NEAR(engine.input().pointerPosition().y, p.y, 0.5f);
            // This frame brings the release, and it also leaves the pointer up before the next
            // case starts.
            engine.frame(1.0 / 60);
            EXPECT_TRUE(engine.input().pointerUp()) << c.name;
        }
    }
}

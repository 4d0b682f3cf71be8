/*
 * Tests the moving scenery of a run: road tiles that are recycled ahead of a target, scrolling
 * textures, car lights, spinning props and the correction of vegetation. A test builds its objects
 * by hand on the fixture's engine, then either calls a component's method directly or advances
 * whole frames and compares transforms, material values and public fields with numbers worked out
 * from the settings. Frames last 1/60 s, so 60 of them make one second, and the expected angles
 * and offsets rest on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "run/BladeRot.h"
#include "run/DirRot.h"
#include "run/HeadLight.h"
#include "run/Rotate.h"
#include "run/TailLight.h"
#include "run/VegetationCorrector.h"
#include "run/Visibility.h"
#include "run/spinner/Rotate.h"
#include "run/uvscro.h"
#include "support/ExpectVec.h"

namespace {

constexpr double frameTime = 1.0 / 60;

using testsupport::expectVec;

struct SceneryTest : ::testing::Test {
    eng::Engine engine;
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(frameTime);
    }
};

// ---------------------------------------------------------------- Visibility

// Six 500 m tiles laid end to end from z = 0, followed by a target.
struct RoadLoop {
    eng::GameObject* target;
    std::vector<eng::GameObject*> tiles;
    Visibility* v;

    // The tiles cover z from 0 to 3000. The target is a separate object moved by at(), so a test
    // can place it freely and run one pass by hand through LoadLevelComponent2, or let frames run
    // the repeating one.
    RoadLoop(eng::Engine& engine, float multiplier = 1) {
        target = &engine.createObject("Target");
        eng::GameObject& road = engine.createObject("Road");
        v = &road.addComponent<Visibility>();
        v->target = target;
        v->TerrainSize = 500;
        v->TerrainTiles = 6;
        v->CameraMultiplier = multiplier;
        for (int i = 0; i < 6; ++i) {
            eng::GameObject& tile = engine.createObject("Tile" + std::to_string(i));
            tile.transform().setPosition({3, -1, 500.0f * i});
            // Hiding a tile acts on its child, which is why shown() reads the child's flag and not
            // the tile's own.
            engine.createObject("Content", &tile);
            tiles.push_back(&tile);
            v->LevelF.emplace_back(&tile);
        }
    }
    void at(float z) { target->transform().setPosition({0, 0, z}); }
    bool shown(int i) const { return tiles[i]->transform().child(0)->gameObject().activeSelf(); }
    float z(int i) const { return tiles[i]->transform().position().z; }
};

struct TileCase {
    float targetZ;
    bool shown;
    float tileZ;  // after the pass
};

TEST_F(SceneryTest, TileIsHiddenTwoLengthsBehindAndJumpsALoopAhead) {
    RoadLoop road(engine);
    // The rows run in order on one road, so tile 0 carries its place from row to row. It is hidden
    // once the target is 2 x 500 m past it, and jumps by 6 x 500 m once the target is more than 5
    // x 500 = 2500 m past. The pass that moves it still leaves it hidden; the second pass at
    // 2500.5 shows it again. From 3000 the same rule hides it at 4000.
    const std::vector<TileCase> cases = {
        {0, true, 0},       {999.9f, true, 0},  {1000, false, 0},  {2500, false, 0},
        {2500.5f, false, 3000}, {2500.5f, true, 3000}, {3999, true, 3000}, {4000, false, 3000},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.targetZ);
        road.at(c.targetZ);
        road.v->LoadLevelComponent2();
        EXPECT_EQ(road.shown(0), c.shown);
        EXPECT_FLOAT_EQ(road.z(0), c.tileZ);
        // The second pass at 2500.5 moves no tile, yet the flag is still expected, so a pass
        // without a move does not clear it.
        EXPECT_EQ(road.v->TerrainMoved, c.targetZ > 2500);
        if (c.targetZ == 2500.5f) expectVec(road.v->Recalculate, {3, -1, 3000});
    }
    EXPECT_FLOAT_EQ(road.tiles[0]->transform().position().x, 3);
}

TEST_F(SceneryTest, CameraMultiplierWidensBothMargins) {
    RoadLoop road(engine, 2);
    // With a multiplier of 2 both limits fall at 2000 m, so the single pass at 2001 hides the tile
    // and moves it as well.
    road.at(1999);
    road.v->LoadLevelComponent2();
    EXPECT_TRUE(road.shown(0));  // 2 x 500 x 2
    road.at(2001);
    road.v->LoadLevelComponent2();
    EXPECT_FALSE(road.shown(0));
    EXPECT_FLOAT_EQ(road.z(0), 3000) << "moved once past 500 x (6 - 2)";
}

// Driving on through the repeating pass, the road always reaches at least
// 400 m beyond the target and no tile is left more than a loop behind.
TEST_F(SceneryTest, RoadNeverEndsWhileTheTargetDrives) {
    RoadLoop road(engine);
    float z = 0;
    for (int i = 0; i < 600; ++i) {  // 20 m a frame: 12 km
        z += 20;
        road.at(z);
        frames(1);
        // Start values beyond any tile's position, so the first tile replaces both.
        float front = -1e9f, back = 1e9f;
        for (int t = 0; t < 6; ++t) {
            front = std::max(front, road.z(t));
            back = std::min(back, road.z(t));
        }
        // A tile's position is its near end, so the road reaches 500 m past the front one. Just
        // before a jump is due that leaves 500 m ahead of the target; at 20 m a frame the wait for
        // the next 50 ms pass uses up some 60 to 80 m of it, which still leaves more than 400.
        ASSERT_GT(front + 500, z + 400) << "at " << z;
        ASSERT_GT(back, z - 3000) << "at " << z;
    }
}

TEST_F(SceneryTest, RecyclerRunsAtOnceAndEvery50ms) {
    RoadLoop road(engine);
    road.at(2600);
    frames(1);
    EXPECT_FLOAT_EQ(road.z(0), 3000) << "the first pass runs in the first frame";
    // Tile 1 stands at 500, so 3100 puts the target 2600 m past it and the jump is due. The first
    // pass at 2600 found it only 2100 m behind and left it alone.
    road.at(3100);
    frames(1);
    EXPECT_FLOAT_EQ(road.z(1), 500) << "no pass 1/60 s later";
    // Together with the frame before, this makes three frames of 1/60 s, the 50 ms after which the
    // next pass runs.
    frames(2);
    EXPECT_FLOAT_EQ(road.z(1), 3500);
}

// ---------------------------------------------------------------- uvscro

struct ScrollerScene {
    eng::MeshRenderer* renderer;
    uvscro* s;
    explicit ScrollerScene(eng::Engine& engine) {
        eng::GameObject& o = engine.createObject("Water");
        renderer = &o.addComponent<eng::MeshRenderer>(std::vector<std::shared_ptr<eng::Material>>{
            std::make_shared<eng::Material>("a"), std::make_shared<eng::Material>("b")});
        s = &o.addComponent<uvscro>();
    }
    // Reads the material in the renderer's slot, not the component's own field, so it shows what
    // was really written.
    eng::Vec2 offset(std::size_t slot, const std::string& name) const {
        return renderer->sharedMaterials()[slot]->textureOffset(name);
    }
};

TEST_F(SceneryTest, ScrollerDefaults) {
    uvscro s;
    EXPECT_EQ(s.materialIndex, 0);
    EXPECT_EQ(s.uvAnimationRate, eng::Vec2(1, 0));
    EXPECT_EQ(s.uvAnimationRate2, eng::Vec2(1, 0));
    EXPECT_EQ(s.textureName, "_MainTex");
    EXPECT_EQ(s.textureName2, "_MainTex");
    EXPECT_EQ(s.uvOffset, eng::Vec2(0, 0));
}

TEST_F(SceneryTest, ScrollerMovesTwoTextureOffsetsOfItsMaterialSlot) {
    ScrollerScene w(engine);
    // Slot 1 and not the default 0, so that an ignored index would be noticed.
    w.s->materialIndex = 1;
    w.s->uvAnimationRate = {0.5f, -1};
    w.s->uvAnimationRate2 = {0, 2};
    w.s->textureName = "_MainTex";
    w.s->textureName2 = "_DetailTex";
    // One second in all, so each offset ends at its rate: 0.5 and -1 for the first, 2 for the
    // second.
    frames(60);
    EXPECT_NEAR(w.s->uvOffset.x, 0.5f, 1e-4f);
    EXPECT_NEAR(w.s->uvOffset.y, -1, 1e-4f);
    EXPECT_NEAR(w.s->uvOffset2.y, 2, 1e-4f);
    EXPECT_EQ(w.offset(1, "_MainTex"), w.s->uvOffset);
    EXPECT_EQ(w.offset(1, "_DetailTex"), w.s->uvOffset2);
    EXPECT_EQ(w.offset(0, "_MainTex"), eng::Vec2(0, 0)) << "other slots stay";
}

TEST_F(SceneryTest, ScrollerOnADisabledRendererKeepsCountingAndCatchesUp) {
    ScrollerScene w(engine);
    frames(30);
    const eng::Vec2 shown = w.offset(0, "_MainTex");
    w.renderer->setEnabled(false);
    frames(30);
    EXPECT_EQ(w.offset(0, "_MainTex"), shown);
    // The count reaches 1 after 60 frames at the default rate of 1 a second, while the material
    // still shows the 0.5 from before the renderer was disabled.
    EXPECT_NEAR(w.s->uvOffset.x, 1, 1e-4f);
    w.renderer->setEnabled(true);
    frames(1);
    // The first frame after enabling writes the whole sum, so the texture jumps by the half second
    // it missed plus one frame.
    EXPECT_NEAR(w.offset(0, "_MainTex").x, 1 + 1.0f / 60, 1e-4f);
}

// ---------------------------------------------------------------- lights

TEST_F(SceneryTest, HeadLightsShowOnlyInTheNightLevel) {
    // The order of registration gives the indices used below, so MidNightCity is 2. The scenes
    // have no builder, and the lights are therefore created by hand after the load.
    for (const char* name : {"highway", "City", "MidNightCity", "Snow"}) engine.scenes().add(name, nullptr);
    const std::vector<std::pair<int, bool>> cases = {{0, false}, {1, false}, {2, true}, {3, false}};
    for (const auto& [index, shown] : cases) {
        SCOPED_TRACE(index);
        engine.loadSceneNow(index);
        eng::GameObject& lights = engine.createObject("HeadLights");
        lights.addComponent<HeadLight>();
        frames(1);
        EXPECT_EQ(lights.activeSelf(), shown);
    }
}

TEST_F(SceneryTest, TailLightFollowsTheKeyboardBrakeKeys) {
    eng::GameObject& lamp = engine.createObject("Lamp");
    auto& renderer = lamp.addComponent<eng::MeshRenderer>(std::make_shared<eng::Material>("lamp"));
    // A start value that is neither the pressed 0 nor the released 1, so the first frame shows
    // that nothing is written while no key changes.
    renderer.material()->setFloat("_Metallic", 0.5f);
    eng::GameObject& car = engine.createObject("Car");
    car.addComponent<TailLight>().Target = &lamp;
    auto metallic = [&] { return renderer.material()->getFloat("_Metallic", -1); };

    frames(1);
    EXPECT_FLOAT_EQ(metallic(), 0.5f);
    for (eng::Key key : {eng::Key::Down, eng::Key::Space}) {
        SCOPED_TRACE(static_cast<int>(key));
        engine.input().queueKey(key, true);
        frames(1);
        EXPECT_FLOAT_EQ(metallic(), 0);
        frames(5);
        EXPECT_FLOAT_EQ(metallic(), 0) << "held";
        engine.input().queueKey(key, false);
        frames(1);
        // Releasing the key writes 1 and does not bring back the 0.5 from before the press.
        EXPECT_FLOAT_EQ(metallic(), 1);
    }
    engine.input().queueKey(eng::Key::Up, true);
    frames(1);
    EXPECT_FLOAT_EQ(metallic(), 1) << "other keys do nothing";
}

// ---------------------------------------------------------------- spinners

TEST_F(SceneryTest, BladeTurnsAboutItsOwnZ) {
    eng::GameObject& blade = engine.createObject("Blade");
    blade.addComponent<BladeRot>().Speed = 90;
    // One second at 90 degrees a second is a quarter turn, which takes the right axis to +y and
    // leaves forward where it was.
    frames(60);
    expectVec(blade.transform().right(), {0, 1, 0}, 1e-3f);
    expectVec(blade.transform().forward(), {0, 0, 1}, 1e-3f);
}

TEST_F(SceneryTest, DirRotSwingsBetweenZeroAndDegrees) {
    eng::GameObject& sign = engine.createObject("Sign");
    auto& d = sign.addComponent<DirRot>();
    d.Degrees = 40;
    d.Speed = 0.5f;
    float lo = 1000, hi = -1000;
    // Speed counts swings per second, so 240 frames, or 4 s, hold two full ones. The yaw is 40 x
    // (sin + 1) / 2: 40 at 0.5 s, where the sine is 1, and 0 at 1.5 s, where it is -1.
    for (int i = 0; i < 240; ++i) {
        frames(1);
        const float t = static_cast<float>(engine.time().time());
        const float expected = 40 * (std::sin(t * 0.5f * 6.2831853f) + 1) * 0.5f;
        ASSERT_NEAR(d.TimeS, (std::sin(t * 0.5f * 6.2831853f) + 1) * 0.5f, 1e-4f);
        const float yaw = sign.transform().eulerAngles().y;
        ASSERT_NEAR(yaw, expected, 1e-2f);
        lo = std::min(lo, yaw);
        hi = std::max(hi, yaw);
    }
    EXPECT_NEAR(lo, 0, 0.05f);
    EXPECT_NEAR(hi, 40, 0.05f);
    // Final holds the far end of the swing and not the present rotation.
    expectVec(d.Final, {0, 40, 0});
}

TEST_F(SceneryTest, FirstRotateTurnsAboutTheWorldVerticalAt100DegreesPerSecond) {
    eng::GameObject& prop = engine.createObject("Prop");
    prop.transform().setEulerAngles({30, 10, 0});
    auto& r = prop.addComponent<Rotate>();
    frames(1);
    // The baseline is taken after the first frame, so the 100 degrees are measured over exactly
    // the 60 frames that follow.
    const float y0 = r.angle.y;
    frames(60);
    EXPECT_NEAR(r.angle.y - y0, 100, 1e-2f);
    EXPECT_FLOAT_EQ(r.angle.x, 30);
    expectVec(prop.transform().eulerAngles(), r.angle, 1e-3f);
}

TEST_F(SceneryTest, SecondRotateTurnsAboutItsOwnUp) {
    eng::GameObject& flat = engine.createObject("Flat");
    flat.addComponent<spinner::Rotate>().speed = 45;
    eng::GameObject& tilted = engine.createObject("Tilted");
    tilted.transform().setEulerAngles({0, 0, 90});
    const eng::Vec3 up = tilted.transform().up();
    tilted.addComponent<spinner::Rotate>().speed = 45;
    // Two seconds at 45 degrees a second make 90, which turns the flat one's forward from +z to
    // +x.
    frames(120);
    expectVec(flat.transform().forward(), {1, 0, 0}, 1e-3f);
    expectVec(tilted.transform().up(), up, 1e-3f);  // its own up axis stays put
}

// ---------------------------------------------------------------- vegetation

TEST_F(SceneryTest, VegetationCorrectionScalesAndLiftsTreesAndVegetation) {
    eng::GameObject& patch = engine.createObject("Patch");
    struct Child {
        const char* name;
        float scale;  // after
        float y;      // after (all start at y 1, scale 1)
    };
    // Trees take the multiplier 2 and rise by 0.75. Names with a capital V take 2 / 4 = 0.5 and a
    // quarter of the lift, 0.1875. TreeV shows that the V rule wins over the tree rule, and vine
    // that a small v does not match.
    const std::vector<Child> children = {
        {"Tree01", 2, 1 + 0.75f},   {"VBush", 0.5f, 1 + 0.1875f}, {"TreeV", 0.5f, 1 + 0.1875f},
        {"Rock", 1, 1},             {"vine", 1, 1},
    };
    for (const Child& c : children) engine.createObject(c.name, &patch).transform().setLocalPosition({5, 1, 2});
    auto& vc = patch.addComponent<VegetationCorrector>();
    vc.ScaleMultiplier = 2;
    vc.SmallCorrector = 4;
    vc.ObjectCount = 1;
    // The merge clears AllowMerge and the correction sets it again, so the order of these two
    // calls matters to the checks.
    EXPECT_TRUE(vc.DoMerge());
    EXPECT_FALSE(vc.AllowMerge);
    EXPECT_TRUE(vc.ExecuteCorrection());
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(children[i].name);
        const eng::Transform& t = *patch.transform().child(i);
        expectVec(t.localScale(), eng::Vec3(children[i].scale));
        expectVec(t.localPosition(), {5, children[i].y, 2});
    }
    // The count grows by all five children from its start at 1, the two left unchanged included.
    EXPECT_FLOAT_EQ(vc.ObjectCount, 6);
    EXPECT_TRUE(vc.AllowMerge);
}

}  // namespace

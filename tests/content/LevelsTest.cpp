#include <cmath>
#include <set>

#include "ContentFixture.h"
#include "content/LevelBuilder.h"
#include "content/LevelTheme.h"
#include "content/ObjectBuilder.h"
#include "content/TrafficCars.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextMesh.h"
#include "platform/system/AppServices.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "run/Visibility.h"

namespace {

class ContentLevels : public ContentTest, public ::testing::WithParamInterface<std::string> {};

template <class T>
int missing(std::initializer_list<const eng::Ref<T>*> refs) {
    int n = 0;
    for (const auto* r : refs) n += *r ? 0 : 1;
    return n;
}

}  // namespace

// Each level, driven for 5 s with no input: built without a set-up error,
// the run controller's references filled, the first traffic placed, the run
// started by the panel and the camera following the car.
TEST_P(ContentLevels, RunsFiveSecondsWithoutInput) {
    const std::string level = GetParam();
    const content::LevelTheme* theme = content::LevelThemes::find(level);
    ASSERT_NE(theme, nullptr);
    ASSERT_TRUE(engine.loadSceneNow(level));
    EXPECT_EQ(engine.scenes().activeName(), level);

    engine.frame(0);  // starts: the car and the first traffic, before any physics step
    EXPECT_EQ(engine.countWithTag("trafficCar"), 9);
    frames(300);
    EXPECT_EQ(errors(), "");

    eng::GameObject* host = engine.find("GameController");
    ASSERT_NE(host, nullptr);
    auto* run = host->getComponent<GamePlayController>();
    ASSERT_NE(run, nullptr);

    // Four lanes evenly inside the bounds the controller set for the level.
    ASSERT_EQ(run->Lanes.size(), 4u);
    EXPECT_FLOAT_EQ(CarController::xLimitLeft, theme->xLimitLeft);
    EXPECT_FLOAT_EQ(CarController::xLimitRight, theme->xLimitRight);
    const float width = (theme->xLimitRight - theme->xLimitLeft) / 4;
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(run->Lanes[i], theme->xLimitLeft + width * (static_cast<float>(i) + 0.5f), 1e-4f) << i;
    EXPECT_EQ(GamePlayController::LanesForLaneChange, run->Lanes);

    std::set<std::string> types;
    for (const auto& t : run->trafficCars) {
        ASSERT_TRUE(t);
        types.insert(t->name);
    }
    EXPECT_EQ(types, std::set<std::string>(content::TrafficCars::types().begin(), content::TrafficCars::types().end()));
    EXPECT_GT(run->TrafficLimit, 0);
    EXPECT_EQ(run->playerCars.size(), 14u);

    EXPECT_EQ(missing<eng::TextMesh>({&run->distanceText, &run->distanceTextOut, &run->speedText, &run->speedTextOut,
                                      &run->gameOverTxt, &run->scoreText, &run->scoreTextOut, &run->overtakesText,
                                      &run->highSpeedText, &run->highSpeedTextOut, &run->textKmh, &run->textM}),
              0);
    EXPECT_EQ(missing<eng::GameObject>({&run->gameEndMenu, &run->HighSpeedUi, &run->OvertakesUi, &run->inGameUI}), 0);
    ASSERT_TRUE(run->camScript);
    ASSERT_TRUE(run->checkpointWall);

    // The panel sent "OnGameStart" at 3 s: the head-up group is showing and the panel HUD is written.
    EXPECT_TRUE(run->inGameUI->activeSelf());
    auto* ui = engine.findObjectOfType<UiGamePlay>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->Ui.Texts.Speed);
    EXPECT_EQ(ui->Ui.Texts.Speed->text(), CarController::testDisplay);
    EXPECT_EQ(run->speedText->text, CarController::testDisplay);

    // The chosen car drives on the start line.
    ASSERT_TRUE(run->playerObj);
    eng::GameObject& car = *run->playerObj;
    EXPECT_EQ(car.name(), "Classic(Clone)");
    EXPECT_EQ(car.tag(), "Player");
    EXPECT_FLOAT_EQ(car.transform().position().x, theme->xStart);
    EXPECT_GT(car.transform().position().z, 10.0f);
    // Head lights burn on the night level only.
    eng::Transform* lights = car.transform().find("Body/HeadLights");
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(lights->gameObject().activeSelf(), level == "MidNightCity");

    // The chase camera sits behind it in the default mode.
    eng::Camera* camera = engine.render().mainCamera();
    ASSERT_NE(camera, nullptr);
    auto* chase = camera->gameObject().getComponent<carCamera>();
    ASSERT_NE(chase, nullptr);
    EXPECT_EQ(chase->targetTrans.get(), &car);
    EXPECT_EQ(carCamera::cameraMode, 2);
    const auto rig = content::LevelBuilder::cameraRig(*theme);
    EXPECT_NEAR(chase->offset.y, rig.offset2.y, 0.01f);
    const eng::Vec3 cam = camera->transform().position(), at = car.transform().position();
    EXPECT_NEAR(cam.x, chase->offset.x + 0.25f * at.x, 1e-3f);
    EXPECT_NEAR(cam.y, chase->offset.y, 1e-3f);
    EXPECT_NEAR(cam.z, at.z + chase->offset.z, 1e-3f);
    EXPECT_LT(cam.z, at.z - 5.0f);

    ASSERT_TRUE(SoundController::Static);
    EXPECT_TRUE(SoundController::Static->boostAudioControl);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ContentLevels, ::testing::ValuesIn(content::levelNames()),
                         [](const auto& info) { return info.param; });

// Every reference of the panel's groups is filled in a level.
TEST_F(ContentTest, RunPanelReferencesAreFilled) {
    ASSERT_TRUE(engine.loadSceneNow("highway"));
    auto* ui = engine.findObjectOfType<UiGamePlay>();
    ASSERT_NE(ui, nullptr);
    const auto& P = ui->Ui.Panels;
    EXPECT_EQ(missing<eng::GameObject>({&P.GamePlay, &P.Pause, &P.LevelComplete, &P.ControlSelection, &P.HighSpeed,
                                        &P.ComboOvertakes, &P.Tutorial, &P.ControlsAcclerometer, &P.ControlsButtons,
                                        &P.ControlsSteering, &ui->Ui.Buttons.MainMenu, &ui->Ui.Buttons.Replay,
                                        &ui->Ui.Images.ShowControlSelection, &ui->Ui.Images.HideControlSelection,
                                        &ui->Ui.OtherUi.PriceTag, &ui->Ui.OtherUi.NewRecordSticker}),
              0);
    EXPECT_EQ(missing<eng::CanvasGroup>({&ui->Ui.Buttons.Accelerometer, &ui->Ui.Buttons.Buttons,
                                         &ui->Ui.Buttons.SteeringWheel}),
              0);
    const auto& T = ui->Ui.Texts;
    EXPECT_EQ(missing<eng::Text>({&T.Speed, &T.Distance, &T.HighSpeed, &T.GamePlayScore, &T.OverTakes, &T.MoneyInBank,
                                  &T.ResultScore, &T.ResultDistance, &T.ResultHighSpeed, &T.ResultOverTakes,
                                  &T.ResultCheckPoints, &T.RewardDistance, &T.RewardHighSpeed, &T.RewardOverTakes,
                                  &T.RewardCheckPoints, &T.TotalCashEarned}),
              0);
    EXPECT_EQ(ui->Ui.Buttons.Replay->name(), "Btn_Replay");
    EXPECT_EQ(ui->Ui.Buttons.MainMenu->name(), "Btn_MainMenu");
    EXPECT_EQ(ui->gameObject().parent(), nullptr);  // routers find it on the root of the hierarchy
}

// The road recycler keeps road under and ahead of the camera however far the
// car goes: tiles laid end to end behind the target move a loop ahead.
TEST_F(ContentTest, RoadNeverEnds) {
    ASSERT_TRUE(engine.loadSceneNow("highway"));
    frames(10);
    auto* recycler = engine.findObjectOfType<Visibility>();
    ASSERT_NE(recycler, nullptr);
    ASSERT_EQ(recycler->LevelF.size(), static_cast<std::size_t>(recycler->TerrainTiles));
    eng::Camera* camera = engine.render().mainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(recycler->target.get(), &camera->gameObject());

    eng::GameObject* car = engine.findWithTag("Player");
    ASSERT_NE(car, nullptr);
    for (float z = 100; z <= 5000; z += 100) {
        eng::Vec3 p = car->transform().position();
        car->transform().setPosition(eng::Vec3(p.x, p.y, z));
        frames(7);  // two recycler passes (every 0.05 s): a moved tile shows on the pass after its move
        const float camZ = camera->transform().position().z;
        // Shown road reaches from the camera to at least one tile ahead.
        for (float probe : {camZ, camZ + recycler->TerrainSize}) {
            bool covered = false;
            for (const auto& tile : recycler->LevelF) {
                const float tz = tile->transform().position().z;
                if (probe >= tz && probe < tz + recycler->TerrainSize && tile->transform().child(0)->gameObject().activeSelf())
                    covered = true;
            }
            EXPECT_TRUE(covered) << "no shown road at z " << probe << " with the car at " << z;
        }
    }
    EXPECT_EQ(errors(), "");
}

// Each quality level draws a shorter or longer way; below High the fog closes
// in before the draw distance; High is the theme as designed.
TEST(LevelQuality, DrawDistanceAndFogPerLevel) {
    const content::LevelTheme& theme = *content::LevelThemes::find("highway");
    float previous = 0;
    for (int q = 0; q <= 3; ++q) {
        SCOPED_TRACE(q);
        const float distance = content::LevelBuilder::drawDistance(q);
        const eng::RenderSettings r = content::LevelBuilder::renderSettings(theme, q);
        EXPECT_GT(distance, previous);
        EXPECT_LT(r.fogEnd, distance);
        EXPECT_LE(r.fogStart, r.fogEnd);
        if (q >= 2) {
            EXPECT_EQ(r.fogEnd, theme.fogEnd);
        }
        previous = distance;
    }
    EXPECT_EQ(content::LevelBuilder::drawDistance(2), 500);
}

TEST_F(ContentTest, ALevelBuiltAtLowQualityDrawsLessFar) {
    engine.app().setQualityLevel(0);
    ASSERT_TRUE(engine.loadSceneNow("highway"));
    auto* camera = engine.findWithTag("MainCamera")->getComponent<eng::Camera>();
    EXPECT_EQ(camera->farClip, content::LevelBuilder::drawDistance(0));
    EXPECT_LT(engine.render().settings().fogEnd, camera->farClip);
}

// Each level has a palette of its own: no two levels share their sky, ground,
// road and verge colours (the two day cities included).
TEST(LevelPalette, EveryLevelLooksUnlikeEveryOther) {
    const auto& all = content::LevelThemes::all();
    auto distance = [](const content::LevelTheme& a, const content::LevelTheme& b) {
        float d = 0;
        for (auto part : {&content::LevelTheme::sky, &content::LevelTheme::ground, &content::LevelTheme::asphalt,
                          &content::LevelTheme::shoulder, &content::LevelTheme::marking, &content::LevelTheme::fogColor})
            d += std::fabs((a.*part).r - (b.*part).r) + std::fabs((a.*part).g - (b.*part).g) +
                 std::fabs((a.*part).b - (b.*part).b);
        return d;
    };
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_GT(distance(all[i], all[j]), 0.4f) << all[i].name << " and " << all[j].name;
}

namespace {

// The materials of the road under the first tile of the level built.
std::vector<std::shared_ptr<eng::Material>> roadMaterials(eng::Engine& engine) {
    std::vector<std::shared_ptr<eng::Material>> out;
    auto* recycler = engine.findObjectOfType<Visibility>();
    if (!recycler || recycler->LevelF.empty()) return out;
    eng::Transform& content = *recycler->LevelF.front()->transform().child(0);
    for (std::size_t i = 0; i < content.childCount(); ++i)
        if (auto* r = content.child(i)->gameObject().getComponent<eng::MeshRenderer>())
            for (const auto& m : r->sharedMaterials()) out.push_back(m);
    return out;
}

bool glows(const eng::Material& m) {
    const eng::Color e = m.getColor("_EmissionColor", eng::Color::black());
    return e.r + e.g + e.b > 0.3f;
}

}  // namespace

// At night the lane markings and road edges light themselves, and every car's
// tail lamps glow with a halo behind them; by day the halos are not drawn.
TEST_F(ContentTest, NightLightsTheMarkingsAndTheTailLamps) {
    for (const std::string level : {"MidNightCity", "highway"}) {
        SCOPED_TRACE(level);
        const bool night = level == "MidNightCity";
        ASSERT_TRUE(engine.loadSceneNow(level));
        engine.frame(0);
        bool markings = false;
        for (const auto& m : roadMaterials(engine))
            if (m->name == "Marking_" + level) markings = glows(*m);
        EXPECT_EQ(markings, night);

        std::vector<eng::GameObject*> cars = engine.findGameObjectsWithTag("trafficCar");
        ASSERT_FALSE(cars.empty());
        cars.push_back(engine.findWithTag("Player"));
        for (eng::GameObject* car : cars) {
            ASSERT_NE(car, nullptr);
            SCOPED_TRACE(car->name());
            bool lamps = false, halo = false;
            for (auto* r : car->getComponentsInChildren<eng::MeshRenderer>(true)) {
                for (const auto& m : r->sharedMaterials())
                    if (m && (m->name == "TrafficTailLamp" || m->name == "CarTailLight")) lamps = lamps || glows(*m);
                if (r->gameObject().name() == "TailGlow") halo = r->gameObject().activeInHierarchy();
            }
            EXPECT_TRUE(lamps);
            EXPECT_EQ(halo, night);
        }
    }
}

// Low leaves the detail layer (wheels, posts, light pools) out of the view.
TEST_F(ContentTest, LowQualityLeavesTheDetailLayerOut) {
    for (int q : {0, 2}) {
        engine.app().setQualityLevel(q);
        ASSERT_TRUE(engine.loadSceneNow("highway"));
        auto* camera = engine.findWithTag("MainCamera")->getComponent<eng::Camera>();
        EXPECT_EQ((camera->cullingMask >> content::ObjectBuilder::detailLayer) & 1u, q == 0 ? 0u : 1u) << q;
        EXPECT_EQ(camera->cullingMask | (1u << content::ObjectBuilder::detailLayer), 0xffffffffu) << q;
    }
}

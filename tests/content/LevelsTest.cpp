#include <algorithm>
#include <cmath>
#include <set>

#include "ContentFixture.h"
#include "classic_menus/levelSelection.h"
#include "content/LevelBuilder.h"
#include "content/LevelTheme.h"
#include "content/ObjectBuilder.h"
#include "content/TrafficCars.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextMesh.h"
#include "platform/system/AppServices.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "run/Visibility.h"
#include "run/trafficCar.h"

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

    // Four lanes, left to right inside the bounds the controller set for the
    // level, far enough apart that the widest traffic cars side by side never
    // touch.
    ASSERT_EQ(run->Lanes.size(), 4u);
    EXPECT_FLOAT_EQ(CarController::xLimitLeft, theme->xLimitLeft);
    EXPECT_FLOAT_EQ(CarController::xLimitRight, theme->xLimitRight);
    EXPECT_GT(run->Lanes.front(), theme->xLimitLeft);
    EXPECT_LT(run->Lanes.back(), theme->xLimitRight);
    float widest = 0;
    for (const auto& t : run->trafficCars) {
        eng::GameObject* car = engine.instantiate(t, eng::Vec3(0, -50, 0), eng::Quat());
        widest = std::max(widest, car->getComponent<eng::BoxCollider>()->size.x);
        engine.destroy(*car);
    }
    for (std::size_t i = 1; i < 4; ++i) EXPECT_GT(run->Lanes[i] - run->Lanes[i - 1], widest) << i;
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

// A close overtake as a player makes it: driving past a car at the centre of
// the next lane counts, two lanes away does not, in a car and in a truck (the
// wider window), on each level as built. The player's published position is
// steered past one traffic car from the level's own templates.
TEST_P(ContentLevels, AnOvertakeFromTheNextLaneCountsAndTwoLanesAwayDoesNot) {
    const std::string level = GetParam();
    ASSERT_TRUE(engine.loadSceneNow(level));
    engine.frame(0);
    auto* run = engine.find("GameController")->getComponent<GamePlayController>();
    const std::vector<float> lanes = run->Lanes;
    ASSERT_EQ(lanes.size(), 4u);
    const eng::PrefabRef smallCar = engine.resources().prefab(content::TrafficCars::path("SmallCar"));
    // The scene's own car, traffic and spawner step aside: only the published
    // figures drive the pass.
    run->playerObj->setActive(false);
    engine.destroy(run->gameObject());
    for (eng::GameObject* car : engine.findGameObjectsWithTag("trafficCar")) engine.destroy(*car);
    engine.frame(1.0 / 60);
    ASSERT_EQ(GamePlayController::LanesForLaneChange, lanes);

    struct Pass {
        const char* player;
        int carLane, playerLane;
        bool counts;
    };
    const Pass passes[] = {
        {"Classic", 1, 2, true}, {"Classic", 2, 1, true}, {"Classic", 0, 1, true}, {"Classic", 3, 2, true},
        {"Classic", 1, 3, false}, {"Classic", 2, 0, false},
        {"Truck", 1, 2, true}, {"Truck", 0, 2, false}, {"Truck", 3, 1, false},
    };
    float z = 100;
    for (const Pass& p : passes) {
        SCOPED_TRACE(std::string(p.player) + " in lane " + std::to_string(p.playerLane) + " passing lane " +
                     std::to_string(p.carLane));
        CarController::carName = p.player;
        CarController::actualSpeed = 12;
        eng::GameObject* car =
            engine.instantiate(smallCar, eng::Vec3(lanes[static_cast<std::size_t>(p.carLane)], 0, z),
                               eng::Quat());
        auto* traffic = car->getComponent<trafficCar>();
        ASSERT_NE(traffic, nullptr);
        CarController::thisPosition = eng::Vec3(lanes[static_cast<std::size_t>(p.playerLane)], 0, z - 10);
        engine.frame(1.0 / 60);
        traffic->changedLanes = true;  // it keeps its lane
        const float before = GamePlayController::totalOvertakes;
        // From 5 m behind its tail to 6 m past it, 10 cm a frame.
        for (float d = -5; d <= 6; d += 0.1f) {
            CarController::thisPosition.z = car->transform().position().z + d;
            engine.frame(1.0 / 60);
        }
        EXPECT_EQ(GamePlayController::totalOvertakes - before, p.counts ? 1.0f : 0.0f);
        z += 100;
    }
    EXPECT_EQ(errors(), "");
}

// Each level built at Low: the camera clears to a sky from the fog's colour
// at the horizon to a deeper shade above, and every car on the road, the
// player's and each traffic car, carries a soft shadow under its footprint
// that the level camera's queue draws at Low as at every other level.
TEST_P(ContentLevels, EveryCarHasAShadowAndTheSkyFadesUpFromTheFog) {
    engine.app().setQualityLevel(0);
    ASSERT_TRUE(engine.loadSceneNow(GetParam()));
    engine.frame(0);
    std::vector<eng::GameObject*> cars = engine.findGameObjectsWithTag("trafficCar");
    ASSERT_EQ(cars.size(), 9u);
    cars.push_back(engine.findWithTag("Player"));
    ASSERT_NE(cars.back(), nullptr);
    for (eng::GameObject* car : cars) {
        SCOPED_TRACE(car->name());
        auto* shadow = car->getComponent<eng::BlobShadow>();
        ASSERT_NE(shadow, nullptr);
        EXPECT_TRUE(shadow->enabled());
        const auto* box = car->getComponent<eng::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_GE(shadow->size.x, box->size.x);
        EXPECT_GE(shadow->size.y, box->size.z);
        EXPECT_GT(shadow->opacity, 0.3f);
    }

    eng::Camera* camera = engine.render().mainCamera();
    ASSERT_NE(camera, nullptr);
    eng::RenderQueue queue;
    ASSERT_TRUE(queue.build(engine.render(), *camera, eng::SceneLight::of(engine.render()), {},
                            eng::RenderQuality::forLevel(2)));  // High: Low draws no shadows
    const eng::RenderQueue::Pass& pass = queue.pass();
    EXPECT_EQ(pass.clear, eng::RenderQueue::Clear::Sky);
    const eng::Color fog = engine.render().settings().fogColor;
    EXPECT_NEAR(pass.skyBottom.r, fog.r, 1e-4f);
    EXPECT_NEAR(pass.skyBottom.g, fog.g, 1e-4f);
    EXPECT_NEAR(pass.skyBottom.b, fog.b, 1e-4f);
    EXPECT_LT(pass.skyTop.r + pass.skyTop.g, pass.skyBottom.r + pass.skyBottom.g) << "deeper above";

    // The player's car is in view: its shadow is among the queue's, drawn under it.
    const eng::DrawItem* shadows = nullptr;
    for (const eng::DrawItem& item : queue.blended())
        if (item.kind == eng::DrawItem::Kind::Stream) shadows = &item;
    ASSERT_NE(shadows, nullptr);
    EXPECT_GE(shadows->count, 1);
    EXPECT_LE(shadows->count, static_cast<int>(cars.size()));
    const eng::Vec3 player = cars.back()->transform().position();
    const bool under = std::any_of(shadows->vertices.begin(), shadows->vertices.end(), [&](const eng::StreamVertex& v) {
        return v.color.a > 0.3f && std::abs(v.position.x - player.x) < 1.5f && std::abs(v.position.z - player.z) < 2.5f &&
               std::abs(v.position.y - player.y) < 0.2f;
    });
    EXPECT_TRUE(under);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ContentLevels, ::testing::ValuesIn(content::levelNames()),
                         [](const auto& info) { return info.param; });

namespace {

// A level's chase camera as built, with the car the run made: where the chase
// would put the camera this frame, and the crash or bump a traffic car dropped
// on the car's nose gives.
class ContentChaseCamera : public ContentTest {
protected:
    eng::GameObject* car = nullptr;
    eng::GameObject* camera = nullptr;
    carCamera* chase = nullptr;

    void start(const std::string& level, bool classic) {
        levelSelection::classicRun = classic;
        ASSERT_TRUE(engine.loadSceneNow(level));
        frames(200);  // the run has started
        car = engine.findWithTag("Player");
        ASSERT_NE(car, nullptr);
        camera = &engine.render().mainCamera()->gameObject();
        chase = camera->getComponent<carCamera>();
        ASSERT_NE(chase, nullptr);
        ASSERT_EQ(chase->targetTrans.get(), car);
        for (eng::GameObject* t : engine.findGameObjectsWithTag("trafficCar")) engine.destroy(*t);
        engine.destroy(*engine.find("GameController"));  // no more traffic
        frames(1);
    }
    // The chase's placement of modes 1 and 2 for the car where it is now.
    eng::Vec3 placement() const {
        const eng::Vec3 at = car->transform().position();
        return {chase->offset.x + 0.25f * at.x, chase->offset.y, at.z + chase->offset.z};
    }
    eng::Vec3 cameraAt() const { return camera->transform().position(); }
    void hitTrafficAhead() {
        const eng::Vec3 at = car->transform().position();
        engine.instantiate(engine.resources().prefab(content::TrafficCars::path("SmallCar")),
                           eng::Vec3(at.x, 0, at.z + 2.0f), eng::Quat());
    }
};

}  // namespace

// A crash at speed: the camera shakes and drifts forward 0.2 m a frame for
// 0.4 s (about 4.8 m), then stops; the shake ends where the drift did. In a
// panel run and in a classic run.
TEST_F(ContentChaseCamera, AfterACrashTheCameraShakesAndDriftsForward) {
    for (bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic run" : "panel run");
        start("highway", classic);
        AccelerationIndicator::Static->isAccelerationPressed = true;
        for (int i = 0; i < 600 && CarController::actualSpeed < 7; ++i) frames(1);
        ASSERT_GT(CarController::actualSpeed, 6);
        hitTrafficAhead();
        for (int i = 0; i < 10 && !CarController::hasCrashed; ++i) frames(1);
        ASSERT_TRUE(CarController::hasCrashed);
        ASSERT_TRUE(GamePlayController::isGameEnded);
        const eng::Vec3 forward = camera->transform().forward();
        // Where the camera stood as the run ended (the crash frame's drift step aside).
        const eng::Vec3 crashedAt = cameraAt() - forward * 0.2f;
        eng::Vec3 previous = cameraAt();
        bool shook = false;
        for (int i = 0; i < 30; ++i) {
            frames(1);
            // Off the straight drift line: the shake shows.
            const eng::Vec3 step = cameraAt() - previous;
            shook = shook || glm::length(step - forward * glm::dot(step, forward)) > 0.05f;
            previous = cameraAt();
        }
        EXPECT_TRUE(shook);
        frames(60);
        const eng::Vec3 end = cameraAt();
        EXPECT_NEAR(glm::dot(end - crashedAt, forward), 4.8f, 0.45f);
        EXPECT_LT(glm::length(glm::cross(end - crashedAt, forward)), 1e-3f) << "the shake is over";
        frames(30);
        EXPECT_EQ(cameraAt(), end) << "then it stays still";
        EXPECT_EQ(errors(), "");
        levelSelection::classicRun = false;
        resetStatics();
    }
}

// The drift goes by time, not frames: a display at 240 frames a second ends
// it where one at 60 does, above the road.
TEST_F(ContentChaseCamera, TheCrashDriftIsTheSameAtAnyFrameRate) {
    for (double fps : {60.0, 240.0}) {
        SCOPED_TRACE(fps);
        start("highway", false);
        AccelerationIndicator::Static->isAccelerationPressed = true;
        for (int i = 0; i < 600 && CarController::actualSpeed < 7; ++i) frames(1);
        hitTrafficAhead();
        for (int i = 0; i < 10 && !CarController::hasCrashed; ++i) frames(1);
        ASSERT_TRUE(GamePlayController::isGameEnded);
        const eng::Vec3 forward = camera->transform().forward();
        const eng::Vec3 crashedAt = cameraAt() - forward * 0.2f;
        for (int i = 0; i < static_cast<int>(fps * 2); ++i) engine.frame(1.0 / fps);
        EXPECT_NEAR(glm::dot(cameraAt() - crashedAt, forward), 4.8f, 0.45f);
        EXPECT_GT(cameraAt().y, 1.0f);
        resetStatics();
    }
}

// A glancing bump at low speed shakes the camera around the chase's
// placement, which keeps following the car, in modes 1 and 2.
TEST_F(ContentChaseCamera, ABumpShakesTheFollowingCameraInModesOneAndTwo) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        start("City", false);
        carCamera::cameraMode = mode;
        frames(240);  // settled in the mode
        ASSERT_LT(glm::length(cameraAt() - placement()), 1e-3f);
        ASSERT_LE(CarController::actualSpeed, 5);
        hitTrafficAhead();
        float shake = 0;
        for (int i = 0; i < 30; ++i) {
            frames(1);
            shake = std::max(shake, glm::length(cameraAt() - placement()));
        }
        EXPECT_FALSE(CarController::hasCrashed);
        EXPECT_GT(shake, 0.05f);
        EXPECT_LT(shake, 2.0f);
        frames(30);
        EXPECT_LT(glm::length(cameraAt() - placement()), 1e-3f) << "back on the chase once the shake is over";
        EXPECT_EQ(errors(), "");
        resetStatics();
    }
}

// What the default chase shows of a level, in landscape and portrait windows
// of three sizes: the whole car, both road edges beside it, and the road at
// least 70 m ahead of it (a portrait window sees farther, its view being
// taller).
TEST_F(ContentTest, TheChaseShowsTheCarAndTheRoadAheadInEveryWindowShape) {
    const content::LevelTheme& theme = *content::LevelThemes::find("highway");
    const struct {
        int width, height;
        float ahead;
    } windows[] = {{1280, 720, 70}, {640, 360, 70}, {1920, 1080, 70}, {720, 1280, 150}, {360, 640, 150}, {1080, 1920, 150}};
    for (const auto& w : windows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        resetStatics();
        engine.app().setScreenSize(w.width, w.height);
        ASSERT_TRUE(engine.loadSceneNow("highway"));
        frames(240);  // settled behind the car
        eng::Camera* camera = engine.render().mainCamera();
        const eng::Vec3 car = engine.findWithTag("Player")->transform().position();
        auto inView = [&](const eng::Vec3& p) {
            const eng::Vec3 v = camera->worldToViewportPoint(p);
            return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
        };
        for (float dx : {-0.6f, 0.6f})
            for (float dz : {-1.4f, 1.4f}) EXPECT_TRUE(inView(car + eng::Vec3(dx, 0.5f, dz))) << dx << " " << dz;
        EXPECT_TRUE(inView(eng::Vec3(theme.lanes().front(), 0, car.z)));
        EXPECT_TRUE(inView(eng::Vec3(theme.lanes().back(), 0, car.z)));
        EXPECT_TRUE(inView(eng::Vec3(theme.roadCenter(), 0, car.z + w.ahead)));
    }
}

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

// Low leaves the detail layer (roadside posts, light pools) out of the view.
TEST_F(ContentTest, LowQualityLeavesTheDetailLayerOut) {
    for (int q : {0, 2}) {
        engine.app().setQualityLevel(q);
        ASSERT_TRUE(engine.loadSceneNow("highway"));
        auto* camera = engine.findWithTag("MainCamera")->getComponent<eng::Camera>();
        EXPECT_EQ((camera->cullingMask >> content::ObjectBuilder::detailLayer) & 1u, q == 0 ? 0u : 1u) << q;
        EXPECT_EQ(camera->cullingMask | (1u << content::ObjectBuilder::detailLayer), 0xffffffffu) << q;
    }
}

/*
 * Turns the car state published by CarController into traffic, score and cash for a run.
 * Activation publishes the lanes and subscribes to the end event; start-up creates the car before
 * anything placed relative to it; the OnGameStart message then begins the spawn timer. Each fixed
 * step derives the distance first, then pays checkpoints, adds score and finally updates the
 * texts, where the high-speed counters also advance. The end event converts the static totals to
 * cash, so they must still hold the run's values when it arrives.
 */
#include "run/GamePlayController.h"

#include "data/Prefs.h"
#include "platform/core/ClassStateRegistry.h"
#include <cstdio>

#include "data/IfPresent.h"
#include "data/SO_PlayerVehicles.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"
#include "run/carCamera.h"
#include "run_ui/UiGamePlay.h"
#include "sound/SoundController.h"

namespace {
// Exists for its initialiser, which hands ResetStatics to the registry during static
// initialisation.
[[maybe_unused]] const bool kResetRegistered = eng::ClassStateRegistry::add("GamePlayController", &GamePlayController::ResetStatics);
}  // namespace

double GamePlayController::distTraveled = 0;
double GamePlayController::distanceTravelled = 0;
float GamePlayController::finalScore = 0;
float GamePlayController::totalHighSpeed = 0;
float GamePlayController::totalOvertakes = 0;
int GamePlayController::checkpointsCount = 0;
int GamePlayController::checkpointsCash = 0;
int GamePlayController::distanceCash = 0;
int GamePlayController::highSpeedCash = 0;
int GamePlayController::overtakesCash = 0;
int GamePlayController::totalCash = 0;
double GamePlayController::checkpointOffset = 2.0;
bool GamePlayController::isGameEnded = false;
std::vector<float> GamePlayController::LanesForLaneChange;

namespace {

struct LevelBounds {
    const char* scene;
    float left, right, start;
};

// Compared in this order; every match writes.
const LevelBounds kLevelBounds[] = {
    {"highway", 268.328f, 274.563f, 271.5f},     {"City", -89.683f, -82.957f, -86.447f},
    {"Desert", -2.9f, 3.1f, 0.21f},              {"Japan", -3.0f, 3.25f, 0.21f},
    {"MidNightCity", -89.683f, -82.957f, -86.447f}, {"CompleteCity", -89.683f, -82.957f, -86.447f},
    {"Desert_new", -2.9f, 3.1f, 0.21f},          {"Desert_Egypt", -2.9f, 3.1f, 0.21f},
    {"Snow", -3.0f, 3.25f, 0.21f},
};

const eng::Color kHighSpeedGreen = eng::Color::rgba8(24, 200, 24, 255);
const eng::Color kGold = eng::Color::rgba8(218, 184, 42, 255);

}  // namespace

GamePlayController::GamePlayController() {
    // These names must match the strings used to reach the methods: invokeRepeating() in
    // OnGameStart() asks for "generateTrafficCars".
    expose("OnGameStart", [this] { OnGameStart(); });
    expose("generateTrafficCars", [this] { generateTrafficCars(); });
}

// ------------------------------------------------------------ lifecycle

void GamePlayController::onEnable() {
    // A copy, so a later edit to Lanes reaches the static list only at the next activation.
    LanesForLaneChange = Lanes;
    isGameEnded = false;
    // Token 0 means not subscribed, which keeps a repeated enable from adding a second handler.
    if (gameEndedToken_ == 0)
        gameEndedToken_ = CarController::gameEnded.subscribe(
            [this](eng::Object* sender, const CarController::EventArgs& args) { onGameEnd(sender, args); });
}

void GamePlayController::onDisable() {
    // The handler captures this, so it must not stay subscribed after the component is disabled;
    // the zeroed token lets onEnable() subscribe again.
    if (gameEndedToken_ != 0) CarController::gameEnded.unsubscribe(gameEndedToken_);
    gameEndedToken_ = 0;
}

void GamePlayController::onStart() {
    engine().resources().unloadUnused();
    trafficCarDistance = 120;
    if (playerObj) engine().destroy(*playerObj);

    checkpointOffset = 2.0;
    checkpointWallOffset = 2.0;
    finalScore = 0;
    totalHighSpeed = 0;
    totalOvertakes = 0;
    distTraveled = 0;

    // The chosen car, at its template's own position and rotation.
    playerObj = nullptr;
    if (SO_PlayerVehicles* vehicles = SO_PlayerVehicles::Instance()) {
        const int id = vehicles->CurVehicleId;
        // An id out of range or an empty template leaves playerObj null; playerPosition() then
        // falls back to the position CarController publishes, so traffic can still be placed.
        if (id >= 0 && static_cast<std::size_t>(id) < vehicles->ClsCars.size())
            if (eng::PrefabRef car = vehicles->ClsCars[static_cast<std::size_t>(id)].PlayerCar.Get())
                playerObj = engine().instantiate(car);
    }

    // Has to follow the car's creation, because yStart is taken from the new car's height.
    applyLevelBounds();

    initialSpawnsPerSecond = static_cast<float>(SpawnsPerSecond);
    totalCash = 0;

    if (!camScript)
        if (eng::Camera* cam = engine().render().mainCamera()) camScript = cam->gameObject().getComponent<carCamera>();
    if (playerObj) startPlayerCarPositionZ = playerObj->transform().position().z;
    if (camScript) camScript->targetTrans = playerObj;

    // A random entry point into the template cycle varies which traffic models come first from run
    // to run.
    nextCarSpawnIndex = engine().random().range(0, static_cast<int>(trafficCars.size()));
    // Placement is relative to the player's z, so the car must already exist here.
    for (int i = 0; i < 9; ++i) SpawnCarsOnGameStart();

    // The gate stays where its template puts it until checkpoints() first moves it.
    checkpointWall = engine().instantiate("checkpointWall");
}

void GamePlayController::applyLevelBounds() {
    const std::string& scene = engine().scenes().activeName();
    for (const LevelBounds& b : kLevelBounds) {
        // A scene missing from the table leaves the limits in CarController as they were.
        if (scene != b.scene) continue;
        CarController::xLimitLeft = b.left;
        CarController::xLimitRight = b.right;
        CarController::xStart = b.start;
        if (playerObj) CarController::yStart = playerObj->transform().localPosition().y;
    }
}

UiGamePlay* GamePlayController::uiGamePlayScript() {
    // While no panel is found the search is repeated on each call, and displays() calls this every
    // fixed step.
    if (!_uiGamePlayScript) _uiGamePlayScript = engine().findObjectOfType<UiGamePlay>();
    return _uiGamePlayScript.get();
}

// ------------------------------------------------------------ traffic

eng::Vec3 GamePlayController::playerPosition() const {
    return playerObj ? playerObj->transform().position() : CarController::thisPosition;
}

eng::GameObject* GamePlayController::createNextTrafficCar() {
    // Callers must accept null: without templates there is nothing to create.
    if (trafficCars.empty()) return nullptr;
    // The index is a public field, so it is checked before use as well as wrapped after it. With
    // five templates, index 4 is followed by 0.
    if (nextCarSpawnIndex < 0 || static_cast<std::size_t>(nextCarSpawnIndex) >= trafficCars.size()) nextCarSpawnIndex = 0;
    eng::GameObject* car = engine().instantiate(trafficCars[static_cast<std::size_t>(nextCarSpawnIndex)]);
    nextCarSpawnIndex += 1;
    if (static_cast<std::size_t>(nextCarSpawnIndex) >= trafficCars.size()) nextCarSpawnIndex = 0;
    return car;
}

void GamePlayController::SpawnCarsOnGameStart() {
    if (Lanes.empty()) return;
    // The upper bound passed to range() is the list size, so this indexing relies on that bound
    // being excluded.
    const float laneX = Lanes[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(Lanes.size())))];
    eng::GameObject* car = createNextTrafficCar();
    const float d = static_cast<float>(engine().random().range(50, 120));
    if (car) car->transform().setPosition(eng::Vec3(laneX, trafficCarY, playerPosition().z + d));
}

void GamePlayController::SpawnATrafficCar() {
    if (Lanes.empty()) return;
    const float laneX = Lanes[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(Lanes.size())))];
    eng::GameObject* car = createNextTrafficCar();
    // The exact float comparison works because both values are copied from entries of Lanes. With
    // the base distance of 120, a repeat of the last lane puts the car 205 ahead, while a change
    // of lane puts it roughly 180 to 200 ahead.
    const float ahead = laneX == lastPickedLane
                            ? trafficCarDistance + 85
                            : trafficCarDistance + static_cast<float>(engine().random().range(60, 80));
    if (car) car->transform().setPosition(eng::Vec3(laneX, trafficCarY, playerPosition().z + ahead));
    // Remembered even when no car could be created, so the next call compares against the lane
    // drawn here.
    lastPickedLane = laneX;
}

void GamePlayController::generateTrafficCars() {
    const int live = engine().countWithTag("trafficCar");
    const float s = ActualCarspeed;
    // The cap on live traffic grows with speed: 8 at speed 7, 14 at speed 10, 18 at speed 13. A
    // speed outside the bands, such as 3 or 20, keeps the cap last set.
    if (s > 5 && s < 9) TrafficLimit = 8;
    else if (s > 9 && s < 12) TrafficLimit = 14;
    else if (s > 12 && s < 16) TrafficLimit = 18;
    // The cap only decides whether a burst may begin: with a cap of 14 and 13 cars live, a burst
    // of 3 leads to 16.
    if (TrafficLimit <= static_cast<float>(live)) return;

    // One draw per call; the limit is not tested again inside the burst.
    const int r = engine().random().range(1, 100);
    int cars = 0;
    // SpawnsPerSecond selects a row of odds rather than a rate. A draw of 80 gives 2 cars in row
    // 1, 3 in row 2 and 2 in row 3; a value without a row spawns none.
    switch (SpawnsPerSecond) {
        case 1: cars = r <= 50 ? 1 : r <= 84 ? 2 : 3; break;
        case 2: cars = r <= 30 ? 1 : r <= 70 ? 2 : r <= 95 ? 3 : 4; break;
        case 3: cars = r <= 50 ? 1 : r <= 80 ? 2 : r <= 90 ? 3 : 4; break;
        default: break;
    }
    for (int i = 0; i < cars; ++i) SpawnATrafficCar();
}

void GamePlayController::OnGameStart() {
    alreadySetEndScoreStats = false;
    setActive(inGameUI, true);
    // The first burst comes 0.8 s after the start, and onGameEnd() stops the timer with
    // cancelInvoke().
    invokeRepeating("generateTrafficCars", 0.8f, 0.8f);
    distanceTravelled = 0;
}

// ------------------------------------------------------------ the step

void GamePlayController::onFixedUpdate() {
    const float dt = engine().time().fixedDeltaTime();

    // From here on distTraveled reads 0, so onGameEnd() must compute the distance cash before a
    // step sees this flag. distanceTravelled is left alone and keeps the last live distance.
    if (isGameEnded) {
        distTraveled = 0;
        setText(gameOverTxt, "GAME OVER :(");
    } else {
        // With the zero point at z 100, a car at z 2600 has travelled 2.5 km.
        const float km = (CarController::thisPosition.z - CarController::distanceToZeroOnZ) / 1000.0f;
        distTraveled = static_cast<double>(km);
        distanceTravelled = distTraveled;
    }

    // A crashed car that keeps sliding forward earns no further checkpoint.
    if (!CarController::hasCrashed) checkpoints(dt);

    const float s = CarController::actualSpeed;
    ActualCarspeed = s;
    if (s < 10) SpawnsPerSecond = 1;
    else if (s > 10 && s < 14) SpawnsPerSecond = 2;
    else if (s > 14) SpawnsPerSecond = 3;

    // Per step; the stretch counter is raised later in this step, so its
    // first step scores the single rate.
    if (s > 5) finalScore += highSpeedBonusCounter > 0 ? s / 15 * 2 : s / 15;

    // Must come after the scoring above, since it raises or clears the counter that selects the
    // rate. At speed 12 a step scores 0.8 at the single rate and 1.6 at the double rate.
    displays(s, dt);
}

void GamePlayController::checkpoints(float dt) {
    const eng::Vec3 player = playerPosition();
    // At most one checkpoint is paid per step, and raising the offset by 2 km keeps the same one
    // from paying again.
    if (distTraveled - checkpointOffset >= 0) {
        const float s = CarController::actualSpeed;
        // Passing at speed 12.5 pays 250; at 10 or below the reward is a flat 100.
        checkpointReward = s > 10 ? eng::saturatingInt(s * 20) : 100;
        checkpointOffset += 2.0;
        checkpointsCash = eng::saturatingAdd(checkpointsCash, checkpointReward);
        canGiveCheckpoint = true;
        checkpointsCount += 1;
        if (SoundController* sound = SoundController::Static.get()) sound->PlayCheckpointSound();
    }
    // The gate runs one checkpoint ahead of the payout. At 0 km it is set 2000 units on, at the 2
    // km mark; on reaching 2 km it moves on to the 4 km mark.
    if (distTraveled - checkpointWallOffset >= -2.0) {
        checkpointWallOffset += 2.0;
        if (checkpointWall)
            checkpointWall->transform().setPosition(
                eng::Vec3(CarController::xStart, CarController::yStart + 2, player.z + 2000));
    }
    // The flag is raised and consumed within the same step, so each payout makes one pop-up.
    if (canGiveCheckpoint) {
        eng::GameObject* popUp = engine().instantiate("CheckpointTextMesh");
        checkpointParticles = popUp;
        // Cleared first, so that a failed creation or a template without a text does not leave the
        // fade below working on the previous pop-up's text.
        checkpointText = nullptr;
        if (popUp) {
            popUp->transform().setPosition(eng::Vec3(CarController::xStart, player.y + 0.1f, player.z + 15));
            checkpointText = popUp->getComponentInChildren<eng::TextMesh>(true);
            setText(checkpointText, "Speed Bonus: +" + std::to_string(checkpointReward) + " $!");
            // The delayed destroy ends the pop-up after 1.5 s, and the handle test below keeps
            // later steps from using it.
            engine().destroy(*popUp, 1.5f);
        }
        canGiveCheckpoint = false;
    }
    if (eng::GameObject* popUp = checkpointParticles.get()) {
        // The fade is gentle: with a step of 0.02 s the alpha loses 0.5% per step, leaving about
        // 69% of it after 1.5 s.
        if (checkpointText) checkpointText->color.a = eng::lerp(checkpointText->color.a, 0.0f, dt * 0.25f);
        // Taking the player's z velocity keeps the pop-up at a steady distance ahead of the car,
        // while its vertical speed eases towards 1.
        if (auto* body = popUp->getComponentInChildren<eng::Rigidbody>(true))
            body->velocity =
                eng::Vec3(0, eng::lerp(body->velocity.y, 1.0f, dt * 14), CarController::playerVelocity.z);
    }
}

// Does more than draw: it advances the high-speed time used for score and cash, and at low speed
// tells the car to drop its combo. Skipping the call while the display is hidden would therefore
// change the results.
void GamePlayController::displays(float s, float dt) {
    UiGamePlay* ui = uiGamePlayScript();
    // The panel's handles are read in place: copying a handle copies its life token.
    static const eng::Ref<eng::Text> noText;
    // Empty handles for when there is no panel; being static, they can be returned by reference
    // from the lambdas without a capture.
    static const eng::Ref<eng::GameObject> noPanel;
    // Taking a pointer to member keeps the null test on ui in one place, before the field is
    // touched.
    auto panelText = [ui](eng::Ref<eng::Text> UiGamePlay::ClsTexts::*member) -> const eng::Ref<eng::Text>& {
        return ui ? ui->Ui.Texts.*member : noText;
    };
    auto panel = [ui](eng::Ref<eng::GameObject> UiGamePlay::ClsPanels::*member) -> const eng::Ref<eng::GameObject>& {
        return ui ? ui->Ui.Panels.*member : noPanel;
    };
    const eng::Ref<eng::Text>& uiSpeed = panelText(&UiGamePlay::ClsTexts::Speed);
    const eng::Ref<eng::Text>& uiScore = panelText(&UiGamePlay::ClsTexts::GamePlayScore);
    const eng::Ref<eng::Text>& uiHighSpeed = panelText(&UiGamePlay::ClsTexts::HighSpeed);
    const eng::Ref<eng::Text>& uiOvertakes = panelText(&UiGamePlay::ClsTexts::OverTakes);

    setText(speedText, CarController::testDisplay);
    setText(uiSpeed, CarController::testDisplay);
    setText(speedTextOut, CarController::testDisplay);
    // Two decimals, rounded the same way as the tally's figures so both agree.
    const std::string& distance = distanceShown_.Fixed(distTraveled, 2);
    setText(distanceText, distance);
    setText(panelText(&UiGamePlay::ClsTexts::Distance), distance);
    setText(distanceTextOut, distance);
    // The cast drops the fraction, so a score of 99.9 shows as 99.
    const std::string& score = scoreShown_.Int(static_cast<long long>(finalScore));
    setText(scoreText, score);
    setText(uiScore, score);
    setText(scoreTextOut, score);

    // The combo shows from two overtakes on.
    if (CarController::overtakesCounter < 2) {
        setActive(OvertakesUi, false);
        setActive(panel(&UiGamePlay::ClsPanels::ComboOvertakes), false);
        setText(overtakesText, "");
        setText(uiOvertakes, "");
    } else {
        setActive(OvertakesUi, true);
        setActive(panel(&UiGamePlay::ClsPanels::ComboOvertakes), true);
        const std::string& combo = comboShown_.Int(CarController::overtakesCounter);
        setText(overtakesText, combo);
        setText(uiOvertakes, combo);
    }

    if (s > 10) {
        setColor(speedText, kHighSpeedGreen);
        setColor(uiSpeed, kHighSpeedGreen);
        setColor(textKmh, kHighSpeedGreen);
        setColor(scoreText, kHighSpeedGreen);
        setColor(uiScore, kHighSpeedGreen);
        // This counter covers the current stretch and the next one the whole run: stretches of 4 s
        // and 6 s leave 6 here and 10 in totalHighSpeed.
        highSpeedBonusCounter += dt;
        totalHighSpeed += dt;
        setActive(HighSpeedUi, true);
        setActive(panel(&UiGamePlay::ClsPanels::HighSpeed), true);
        const std::string& stretch = stretchShown_.Fixed(highSpeedBonusCounter, 2);
        setText(highSpeedText, stretch);
        setText(uiHighSpeed, stretch);
        setText(highSpeedTextOut, stretch);
    } else {
        setColor(scoreText, kGold);
        setColor(uiScore, kGold);
        setColor(speedText, kGold);
        setColor(uiSpeed, kGold);
        setColor(textKmh, kGold);
        setActive(HighSpeedUi, false);
        setActive(panel(&UiGamePlay::ClsPanels::HighSpeed), false);
        setText(highSpeedText, "");
        setText(uiHighSpeed, "");
        setText(highSpeedTextOut, "");
        // Ends the double scoring rate; the next fast stretch counts from zero again.
        highSpeedBonusCounter = 0;
        // The combo lapses on the car's next step: it survives only at high speed.
        CarController::resetOvertakesCounter = 0;
    }
}

// ------------------------------------------------------------ end of run

void GamePlayController::onGameEnd(eng::Object* /*sender*/, const CarController::EventArgs& /*args*/) {
    // Held to the 32-bit range: no run, however long or fast, wraps its cash.
    distanceCash = eng::saturatingInt(distTraveled * 100.0);
    // As an example, 2.5 km, 30 s at high speed and 12 overtakes pay 250, 150 and 120, to which
    // the checkpoint cash is added.
    highSpeedCash = eng::saturatingInt(totalHighSpeed * 5.0f);
    overtakesCash = eng::saturatingInt(totalOvertakes * 10.0f);
    // The sum is truncated once, so the total may exceed the shown parts by up to 2.
    totalCash = eng::saturatingAdd(eng::saturatingInt(static_cast<double>(totalOvertakes * 10.0f) + distTraveled * 100.0 +
                                                      static_cast<double>(totalHighSpeed * 5.0f)),
                                   checkpointsCash);
    // Doubles the total alone, checkpoint cash included; the separate amounts keep their single
    // values.
    if (engine().prefs().getInt(Prefs::CashDoubler, 0) == 1) totalCash = eng::saturatingAdd(totalCash, totalCash);

    alreadySetEndScoreStats = true;
    setActive(inGameUI, false);
    // Without this the timer would go on adding traffic behind the end menu.
    cancelInvoke();
    setActive(gameEndMenu, true);
}

// Each value must equal the one in the static's definition above, and a static added to the class
// needs a line here too. The lane list is refilled by the next onEnable().
void GamePlayController::ResetStatics() {
    distTraveled = 0;
    distanceTravelled = 0;
    finalScore = 0;
    totalHighSpeed = 0;
    totalOvertakes = 0;
    checkpointsCount = 0;
    checkpointsCash = 0;
    distanceCash = 0;
    highSpeedCash = 0;
    overtakesCash = 0;
    totalCash = 0;
    checkpointOffset = 2.0;
    isGameEnded = false;
    LanesForLaneChange.clear();
}

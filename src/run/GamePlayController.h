#pragma once
#include <string>
#include <vector>

#include "data/ShownNumber.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"
#include "run/CarController.h"

namespace eng {
class TextMesh;
}

class carCamera;
class UiGamePlay;

// Runs one drive: creates the chosen player car, sets the level's road
// bounds, places the first traffic and, once the run is started, spawns
// traffic ahead of the player on a timer. Every fixed step it turns the car's
// published position and speed into distance, score, high-speed time and
// checkpoint cash and writes the head-up texts. When the car reports the end
// of the run it computes the cash rewards and shows the end menu. Lives on the
// scene object "GameController".
class GamePlayController : public eng::Component {
public:
    // ------------------------------------------------------------ class-wide run totals
    // Start values are the program-start values; ResetStatics restores them.

    static double distTraveled;         // km from the start line, each step; 0
    static double distanceTravelled;    // copy while the run is live; 0
    static float finalScore;            // 0
    static float totalHighSpeed;        // seconds above speed 10; 0
    static float totalOvertakes;        // 0
    static int checkpointsCount;        // 0
    static int checkpointsCash;         // 0
    static int distanceCash;            // 0
    static int highSpeedCash;           // 0
    static int overtakesCash;           // 0
    static int totalCash;               // 0
    static double checkpointOffset;     // km of the next paying checkpoint; 2.0
    static bool isGameEnded;            // false
    static std::vector<float> LanesForLaneChange;  // the lanes, published on activation; empty

    // ------------------------------------------------------------ instance fields
    // Declaration order kept. "scene" marks values only the scene sets.

    bool alreadySetEndScoreStats = false;
    double checkpointWallOffset = 2.0;
    int checkpointReward = 0;
    bool canGiveCheckpoint = false;
    eng::Ref<eng::TextMesh> checkpointText;          // text of the current checkpoint pop-up
    eng::Ref<eng::TextMesh> outlineCheckpointText;   // not read
    eng::Ref<eng::GameObject> checkpointParticles;   // the current checkpoint pop-up
    eng::Ref<eng::GameObject> outlineCheckpointParticles;  // not read
    eng::Ref<eng::GameObject> checkpointWall;        // the gate, created at start
    float lastPickedLane = 0;
    int nextCarSpawnIndex = 0;
    float TrafficLimit = 0;                // scene value, then by speed
    int SpawnsPerSecond = 1;               // scene value, then by speed
    float initialSpawnsPerSecond = 0;      // not read
    std::vector<float> Lanes;              // scene: lane centre x positions
    std::vector<eng::PrefabRef> trafficCars;   // scene: traffic templates, used in turn
    std::vector<eng::PrefabRef> playerCars;    // scene: not used
    eng::Ref<eng::GameObject> playerObj;       // the player's car (scene placeholder, then the chosen car)
    eng::Ref<eng::GameObject> gameEndMenu;     // scene
    // Scene: the head-up 3D texts; ...Out are outline copies; textM is not written.
    eng::Ref<eng::TextMesh> distanceText;
    eng::Ref<eng::TextMesh> distanceTextOut;
    eng::Ref<eng::TextMesh> speedText;
    eng::Ref<eng::TextMesh> speedTextOut;
    eng::Ref<eng::TextMesh> gameOverTxt;
    eng::Ref<eng::TextMesh> scoreText;
    eng::Ref<eng::TextMesh> scoreTextOut;
    eng::Ref<eng::TextMesh> overtakesText;
    eng::Ref<eng::TextMesh> highSpeedText;
    eng::Ref<eng::TextMesh> highSpeedTextOut;
    eng::Ref<eng::TextMesh> textKmh;
    eng::Ref<eng::TextMesh> textM;
    eng::Ref<eng::GameObject> HighSpeedUi;     // scene: high-speed badge
    eng::Ref<eng::GameObject> OvertakesUi;     // scene: overtake-combo badge
    eng::Ref<eng::GameObject> inGameUI;        // scene: the whole in-run display
    float highSpeedBonusCounter = 0;           // seconds of the current high-speed stretch
    float startPlayerCarPositionZ = 0;         // not read
    eng::Ref<carCamera> camScript;             // the chase camera; the main camera's when unset
    float trafficStartingPoint = 0;            // scene: not used
    float trafficCarDistance = 0;              // base spawn distance; 120 at start
    float ActualCarspeed = 0;                  // the car's speed, each step
    float trafficCarY = 0;                     // scene: traffic height
    eng::Ref<UiGamePlay> _uiGamePlayScript;    // see uiGamePlayScript()
    eng::Color GizmosColor = eng::Color::white();  // editor lane markers
    float GizmoRadius = 1;

    GamePlayController();

    // ------------------------------------------------------------ operations

    // Starts the run proper (message "OnGameStart"): HUD on, traffic timer on.
    void OnGameStart();
    // The end-of-run handler, subscribed to CarController::gameEnded while active.
    void onGameEnd(eng::Object* sender, const CarController::EventArgs& args);
    // Run by the repeating timer every 0.8 s.
    void generateTrafficCars();
    // One traffic car ahead of the player.
    void SpawnATrafficCar();
    // One traffic car near the player, at start.
    void SpawnCarsOnGameStart();
    // The panel in-run interface: the first in the scene, found once and cached.
    UiGamePlay* uiGamePlayScript();

    // Life hooks.
    void onEnable() override;
    void onStart() override;
    void onFixedUpdate() override;
    void onDisable() override;

    static void ResetStatics();

private:
    // Index of the next traffic template, then advanced cyclically.
    eng::GameObject* createNextTrafficCar();
    // The player car's position (the published one when there is no car object).
    eng::Vec3 playerPosition() const;
    void applyLevelBounds();
    void checkpoints(float dt);
    void displays(float s, float dt);

    CarController::Event::Token gameEndedToken_ = 0;
    // The head-up numbers as last shown.
    ShownNumber distanceShown_, scoreShown_, comboShown_, stretchShown_;
};

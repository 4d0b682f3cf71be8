#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GamePlayController;

// Lifts its traffic car once to a per-level height: on its first frame, each
// record whose World is the loaded scene sets the car's y to the run's
// trafficCarY plus the record's offset.
class TrafficHeightCorrector : public eng::Component {
public:
    struct CarCustomOffset {
        std::string World;     // scene name; empty matches none
        float carOffsetY = 0;
    };

    eng::Ref<GamePlayController> gamePlayController;  // found on "GameController" at start
    std::vector<CarCustomOffset> CustomY;
    bool executed = false;

    void onStart() override;
    void onUpdate() override;
};

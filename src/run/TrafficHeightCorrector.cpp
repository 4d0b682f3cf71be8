/*
 * Looks up the controller at start, then spends the first update setting the car's height from the
 * matching records.
 */
#include "run/TrafficHeightCorrector.h"

#include "platform/engine/Engine.h"
#include "run/GamePlayController.h"

void TrafficHeightCorrector::onStart() {
    if (eng::GameObject* controller = engine().find("GameController"))
        gamePlayController = controller->getComponent<GamePlayController>();
}

void TrafficHeightCorrector::onUpdate() {
    if (executed) return;
    const std::string& scene = engine().scenes().activeName();
    if (GamePlayController* controller = gamePlayController.get()) {
        // The loop does not stop at a match, so the last matching record decides the height.
        for (const CarCustomOffset& record : CustomY) {
            if (record.World.empty() || record.World != scene) continue;
            eng::Vec3 p = transform().position();
            p.y = controller->trafficCarY + record.carOffsetY;
            transform().setPosition(p);
        }
    }
    // Set even when no controller was found or no record matched, so there is no second try.
    executed = true;
}

/*
 * Zeroes static figures of the finished run; TallySequence::Buttons calls it after the labels have
 * been written, because earlier steps still read several of these values.
 */
#include "run_ui/TallyReset.h"

#include "run/CarController.h"
#include "run/GamePlayController.h"

void TallyReset::ClearRunStatistics() {
    GamePlayController::checkpointOffset = 0;
    GamePlayController::checkpointsCash = 0;
    GamePlayController::checkpointsCount = 0;
    GamePlayController::distTraveled = 0;
    GamePlayController::distanceCash = 0;
    GamePlayController::highSpeedCash = 0;
    GamePlayController::overtakesCash = 0;
    CarController::distanceToZeroOnZ = 0;
    CarController::thisPosition = eng::Vec3(0, 0, 0);
}

/*
 * Counts fixed steps, keeps the run's figures from the moment the game reports its end, and
 * appends a JSON line per step to the trace. The figures come from static fields of the run
 * controller and the car, so current() works without an instance of either. onFixedUpdate() drives
 * the rest in a set order: count, snapshot, write.
 */
#include "shell/HeadlessRecorder.h"

#include <string>

#include "platform/engine/Engine.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "shell/HeadlessJsonLine.h"

// The values are copied, so a stored result stays as it was when the static fields change later.
HeadlessRecorder::Figures HeadlessRecorder::current() {
    Figures f;
    f.distanceTravelled = GamePlayController::distanceTravelled;
    f.finalScore = GamePlayController::finalScore;
    f.totalHighSpeed = GamePlayController::totalHighSpeed;
    f.totalOvertakes = GamePlayController::totalOvertakes;
    f.checkpointsCount = GamePlayController::checkpointsCount;
    f.checkpointsCash = GamePlayController::checkpointsCash;
    f.distanceCash = GamePlayController::distanceCash;
    f.highSpeedCash = GamePlayController::highSpeedCash;
    f.overtakesCash = GamePlayController::overtakesCash;
    f.totalCash = GamePlayController::totalCash;
    f.crashed = CarController::hasCrashed;
    return f;
}

void HeadlessRecorder::onFixedUpdate() {
    if (retired_) return;
    ++*steps_;
    // ended_ latches: the figures are taken at the first step that sees the end, and later steps
    // cannot overwrite them.
    if (watchesRunEnd_ && !ended_ && GamePlayController::isGameEnded) {
        ended_ = true;
        atEnd_ = current();
    }
    if (trace_) writeLine();
}

void HeadlessRecorder::writeLine() {
    // Searched for again on each line while the reference is empty; without a car, moveHorizontal
    // is written as 0.
    if (!car_) car_ = eng::Ref<CarController>(engine().findObjectOfType<CarController>());
    eng::Engine& e = engine();
    HeadlessJsonLine& line = line_;
    line.clear();
    // Time is the step number times the step length, not a running sum, so number and time in a
    // line cannot drift apart.
    const std::int64_t step = *steps_;
    line.add("step", step)
        .add("t", eng::Time::toSeconds(step * e.time().fixedStepTicks()))
        .add("scene", e.scenes().activeName())
        .add("actualSpeed", CarController::actualSpeed)
        .add("isDoubleSpeed", CarController::isDoubleSpeed)
        .add("RPM", CarController::RPM)
        .add("currentGear", CarController::currentGear)
        .add("maxSpeed", CarController::maxSpeed)
        .add("x", CarController::thisPosition.x)
        .add("z", CarController::thisPosition.z)
        .add("moveHorizontal", car_ ? car_->moveHorizontal : 0.0f)
        .add("distTraveled", GamePlayController::distTraveled)
        .add("finalScore", GamePlayController::finalScore)
        .add("totalHighSpeed", GamePlayController::totalHighSpeed)
        .add("totalOvertakes", GamePlayController::totalOvertakes)
        .add("overtakesCounter", CarController::overtakesCounter)
        .add("checkpointsCount", GamePlayController::checkpointsCount)
        .add("checkpointsCash", GamePlayController::checkpointsCash)
        .add("traffic", e.countWithTag("trafficCar"))
        .add("isGameEnded", GamePlayController::isGameEnded);
    const std::string& text = line.finish();
    std::fwrite(text.data(), 1, text.size(), trace_);
}

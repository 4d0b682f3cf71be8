#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "shell/HeadlessJsonLine.h"

class CarController;

// Samples the run once per fixed step for a headless run: writes one trace
// line per step (when given a file) and keeps the run's figures as they were
// when the run ended, before the tally resets them for the next run.
//
// Created after the first frame: at 1/60 s frames that frame has no fixed
// step, and the player car (made by the run controller's start) already
// exists, so this component comes after the car and the run controller in
// creation order. Each sample therefore sees the values the car and the
// controller published in this step, before the step's physics integration.
class HeadlessRecorder : public eng::Component {
public:
    // The run's figures read by the summary.
    struct Figures {
        double distanceTravelled = 0;
        float finalScore = 0;
        float totalHighSpeed = 0;
        float totalOvertakes = 0;
        int checkpointsCount = 0;
        int checkpointsCash = 0;
        int distanceCash = 0;
        int highSpeedCash = 0;
        int overtakesCash = 0;
        int totalCash = 0;
        bool crashed = false;
    };

    // `trace` may be null (no trace); it is not closed here. `runSteps`, when
    // given, is the run's step count that the recorders of its scenes share
    // (the step numbers go on from one scene to the next). Without
    // `watchesRunEnd` (a scene that is not a level) it samples the trace alone.
    explicit HeadlessRecorder(std::FILE* trace, std::int64_t* runSteps = nullptr, bool watchesRunEnd = true)
        : trace_(trace), steps_(runSteps ? runSteps : &ownSteps_), watchesRunEnd_(watchesRunEnd) {}

    void onFixedUpdate() override;

    // Fixed steps sampled so far (the first is step 1).
    std::int64_t steps() const { return *steps_; }
    // True from the first step that saw the run over.
    bool ended() const { return ended_; }
    // Figures at the first step that saw the run over.
    const Figures& atEnd() const { return atEnd_; }

    // The run controller's and the car's figures now.
    static Figures current();

    // Samples no further step (its successor takes over within the same step).
    void retire() { retired_ = true; }

private:
    void writeLine();

    std::FILE* trace_;
    std::int64_t ownSteps_ = 0;
    std::int64_t* steps_;
    bool ended_ = false;
    bool watchesRunEnd_ = true;
    bool retired_ = false;
    Figures atEnd_;
    eng::Ref<CarController> car_;
    HeadlessJsonLine line_;  // reused: unchanged numbers keep their text
};

#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class UiGamePlay;

// Desktop keys for the panel in-run screen, on the in-run interface root.
// Up or W hold the accelerator and Down, S or Space the brake, through the
// same calls as the on-screen pedals; each group acts as one pedal (pressed
// while any of its keys is held). Escape or P presses the resume button while
// it is showing, else the pause button when that is showing, so the same key
// pauses and resumes (a pad's Start is Escape). Steering keys feed the
// "Horizontal" axis in the engine; without an accelerometer the tilt scheme
// reads that axis as the tilt, so every scheme steers from the keys.
class RunKeyboard : public eng::Component {
public:
    // The panel to drive; when empty, the one on this object or above it (or
    // the first in the scene) is found on first use.
    eng::Ref<UiGamePlay> uiGamePlay;

    RunKeyboard() = default;

    bool acceleratorHeld() const { return accelerator_; }
    bool brakeHeld() const { return brake_; }

    void onUpdate() override;
    // Keys held while the screen goes away are let go.
    void onDisable() override;

private:
    UiGamePlay* target();

    bool accelerator_ = false;
    bool brake_ = false;
    bool keyTilt_ = false;  // the tilt was last written from the keys
};

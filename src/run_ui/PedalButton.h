#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"

class UiGamePlay;

// An on-screen pedal of the in-run screen (an image with a rect): a press
// holds the accelerator or the brake of the in-run panel, the end of the
// press lets it go.
class PedalButton : public eng::Component, public eng::PointerHandler {
public:
    enum class Kind { Accelerator, Brake };

    Kind kind = Kind::Accelerator;
    // The panel to drive; when empty, the one above this element (or the
    // first in the scene) is found on first use.
    eng::Ref<UiGamePlay> uiGamePlay;

    PedalButton() = default;
    explicit PedalButton(Kind k) : kind(k) {}

    bool held() const { return held_; }

    void onPointerDown(const eng::PointerEventData&) override;
    void onPointerUp(const eng::PointerEventData&) override;
    // A pedal hidden while held (scheme change, end of run) lets go.
    void onDisable() override;

private:
    UiGamePlay* target();
    void set(bool on);

    bool held_ = false;
};

#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// Objects to show and to hide together.
struct ClassEnableDisableGos {
    std::vector<eng::Ref<eng::GameObject>> EnableGos;
    std::vector<eng::Ref<eng::GameObject>> DisableGos;
};

// The moment a GoEnableDisableHandler applies its lists.
enum class EnableDisablePoints {
    None = 0,
    WhenCreated = 1,
    WhenEnabled = 2,
    BeforeFirstFrame = 3,
    WhenDisabled = 4,
};

// Applies its show/hide lists at a moment of its own object's life.
class GoEnableDisableHandler : public eng::Component {
public:
    EnableDisablePoints EnableDisableAt = EnableDisablePoints::BeforeFirstFrame;
    ClassEnableDisableGos ClsEnableDisableGos;

    // Shows every EnableGos object in order, then hides every DisableGos
    // object in order, so an object in both lists ends hidden. Empty
    // references are skipped.
    static void FncEnableDisableGos(const ClassEnableDisableGos& lists);

    void onCreate() override { applyAt(EnableDisablePoints::WhenCreated); }
    void onEnable() override { applyAt(EnableDisablePoints::WhenEnabled); }
    void onStart() override { applyAt(EnableDisablePoints::BeforeFirstFrame); }
    void onDisable() override { applyAt(EnableDisablePoints::WhenDisabled); }

private:
    void applyAt(EnableDisablePoints point) {
        if (EnableDisableAt == point) FncEnableDisableGos(ClsEnableDisableGos);
    }
};

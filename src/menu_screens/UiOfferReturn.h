#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class UiVehicleSelection;

// On the not-enough-money panel that the coin vehicle selection borrows: when
// the panel closes (its OK, or a rewarded offer that closes it), the selection
// that hid itself to open it shows again.
class UiOfferReturn : public eng::Component {
public:
    eng::Ref<UiVehicleSelection> selection;

    void onDisable() override;
};

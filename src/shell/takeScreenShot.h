#pragma once
#include <string>

#include "platform/core/Component.h"

// Desktop screenshot key G: asks for a 640 x 1136 window and captures the
// screen to "ScreenShot-<width>X<height>-<number>.png", the number kept in
// the store under "number" so it carries on across launches.
class takeScreenShot : public eng::Component {
public:
    void onUpdate() override;

    // The size text of the last capture.
    const std::string& lastResolution() const { return resolution; }

private:
    std::string resolution;
};

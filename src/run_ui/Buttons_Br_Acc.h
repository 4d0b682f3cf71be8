#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace eng {
class Renderer;
}

// The classic touch pedals on a phone or tablet: a finger in the bottom-left
// quarter of the screen brakes, one in the bottom-right quarter accelerates.
// Touches are read in order; a brake touch ends the look for that frame.
// With no finger on the screen both pedals are let go.
class Buttons_Br_Acc : public eng::Component {
public:
    std::vector<std::string> brakeButtonTex, nitrousButton;  // [0] released, [1] pressed
    eng::Ref<eng::Renderer> brakeRenderer, nitrousButtonRenderer;
    // Screen pixels, y counted from the top edge.
    eng::Rect bottomLeft, bottomRight;

    void onStart() override;
    void onUpdate() override;
};

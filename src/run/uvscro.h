#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Scrolls two texture offsets of one material of its object's renderer.
class uvscro : public eng::Component {
public:
    int materialIndex = 0;
    eng::Vec2 uvAnimationRate{1, 0};   // units per second
    eng::Vec2 uvAnimationRate2{1, 0};
    std::string textureName = "_MainTex";
    std::string textureName2 = "_MainTex";
    eng::Vec2 uvOffset{0, 0};
    eng::Vec2 uvOffset2{0, 0};
    eng::Color depthColor;             // not read

    void onLateUpdate() override;
};

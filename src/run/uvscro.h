#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
class Material;
}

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

private:
    // Where the two offsets of the material scrolled last live, kept while the
    // same material (alive) and the same names are in use.
    struct Slots {
        std::weak_ptr<eng::Material> material;
        const eng::Material* raw = nullptr;
        std::string name, name2;
        eng::Vec2* offset = nullptr;
        eng::Vec2* offset2 = nullptr;
    };
    Slots slots_;
};

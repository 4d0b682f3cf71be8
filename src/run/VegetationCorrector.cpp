#include "run/VegetationCorrector.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

// Trees and vegetation ("V" in the name, scaled down further by
// SmallCorrector) are rescaled and lifted by 0.375 of their new height scale.
bool VegetationCorrector::ExecuteCorrection() {
    eng::Transform& parent = transform();
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        eng::Transform* child = parent.child(i);
        const std::string& name = child->gameObject().name();
        const bool small = name.find('V') != std::string::npos;
        if (small || name.find("Tree") != std::string::npos) {
            eng::Vec3 scale = child->localScale() * ScaleMultiplier;
            if (small) scale /= SmallCorrector;
            child->setLocalScale(scale);
            eng::Vec3 p = child->localPosition();
            p.y += 0.375f * scale.y;
            child->setLocalPosition(p);
        }
        ObjectCount += 1;
    }
    AllowMerge = true;
    return true;
}

bool VegetationCorrector::DoMerge() { return true; }

#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {
class Renderer;
}

// The baked lighting of an object template: for each of its renderers, which
// lightmap of the store it samples and where (scale x, y, offset x, y).
// Filled by the template's builder; applied by LightmapStore::Load.
class LightmapRecord : public eng::Component {
public:
    struct Entry {
        eng::Ref<eng::Renderer> renderer;
        int lightmapIndex = -1;
        eng::Vec4 scaleOffset{1, 1, 0, 0};
    };
    std::vector<Entry> entries;
};

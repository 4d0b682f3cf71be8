#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

class LightmapRecord;

// Creates an object from a template when the scene starts and applies the
// baked lightmaps of its record together with any records listed already.
class PrefabInstantiate : public eng::Component {
public:
    eng::PrefabRef GoToInstantiate;
    std::vector<eng::Ref<LightmapRecord>> Loaders;

    void onStart() override;
};

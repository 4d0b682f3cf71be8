#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"

class LightmapRecord;

// The lightmaps baked for the scenes' templates, by index, and the call that
// applies records to their renderers. A record's renderers get the lightmap
// as the texture "_LightMap" with the record's scale and offset.
class LightmapStore {
public:
    static constexpr const char* lightmapProperty = "_LightMap";

    // Texture names of the baked lightmaps; a record's index points in here.
    static std::vector<std::string> lightmaps;  // none at program start

    // Applies every entry of every live record. An index the store does not
    // have is logged with the object's name and skipped.
    static void Load(const std::vector<eng::Ref<LightmapRecord>>& records);

    static void ResetStatics();
};

#pragma once
#include <string>

#include "platform/core/Resources.h"

class DataAssetReader;

// An object template named by a data asset: its resource path and the object
// name it carries. The name is in the data so that keys built from it do not
// depend on the template being registered; the template itself is looked up
// only when it is needed.
struct TemplateRef {
    std::string Path;
    std::string Name;

    // The registered template; nullptr (and a logged error) when missing. A
    // template whose name differs from Name is logged as an error too.
    eng::PrefabRef Get() const;

    // {"Path": ..., "Name": ...}
    static TemplateRef FromObject(const DataAssetReader& reader);
    // A bare path; the name is its last segment (as templates are named by default).
    static TemplateRef FromPath(std::string path);
};

#pragma once
#include <memory>
#include <utility>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace eng {

// Holds the mesh its object's MeshRenderer draws.
class MeshFilter : public Component {
public:
    explicit MeshFilter(std::shared_ptr<Mesh> m = nullptr) : mesh(std::move(m)) {}

    std::shared_ptr<Mesh> mesh;
};

}  // namespace eng

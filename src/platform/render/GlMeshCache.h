#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

class Mesh;

// The vertex every world draw uses: position, normal, uv, RGBA8 colour.
struct GlVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

// Vertex attribute locations of the world shader.
enum GlAttribute : unsigned { AttribPosition = 0, AttribNormal = 1, AttribUv = 2, AttribColor = 3 };

// A mesh as uploaded: a vertex array with its buffers.
struct GlMeshBuffers {
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    std::uint32_t indexCount = 0;
};

// Meshes uploaded once and kept by mesh, re-uploaded when the mesh changes
// (its lists change size or storage, or sampled vertices move) and released
// when the mesh is gone or has not been drawn for a while. Normals are
// computed from the triangles when the mesh has none. Needs a current GL context.
class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The uploaded copy of mesh; nullptr for a null or empty mesh.
    const GlMeshBuffers* get(const std::shared_ptr<Mesh>& mesh);
    // Once per drawn frame: releases entries whose mesh is gone or that went
    // unused for `idleFrames` frames.
    void endFrame(int idleFrames = 600);
    void clear();

    std::size_t size() const { return entries_.size(); }
    // Uploads done so far (new meshes and changed ones).
    std::uint64_t uploads() const { return uploads_; }

    // Binds the GlVertex layout to the bound vertex array and array buffer.
    static void setupVertexLayout();
    // Interleaved vertices of a mesh (normals computed when missing).
    static std::vector<GlVertex> vertices(const Mesh& mesh);

private:
    struct Signature {
        std::size_t counts[5] = {0, 0, 0, 0, 0};
        const void* storage[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
        std::uint64_t sample = 0;
        bool operator==(const Signature& o) const;
    };
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        GlMeshBuffers buffers;
        Signature signature;
        std::uint64_t lastUsed = 0;
    };

    static Signature signatureOf(const Mesh& mesh);
    void upload(Entry& entry, const Mesh& mesh);
    static void release(GlMeshBuffers& buffers);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t uploads_ = 0;
};

}  // namespace eng

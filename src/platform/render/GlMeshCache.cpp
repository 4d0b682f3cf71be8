/*
 * Turns a mesh's separate lists into one interleaved vertex buffer and one index buffer, and hands
 * the same buffers back while the mesh looks unchanged. get() finds or makes the entry for a mesh,
 * compares its stored signature with a fresh one and calls upload() when they differ; upload()
 * fills the buffers and stores the signature it will be judged by next time. get() stamps entries
 * with the frame counter that endFrame() advances, so endFrame() belongs after the frame's draws.
 * A pointer from get() refers into the map and lasts until its entry is erased.
 */
#include "platform/render/GlMeshCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/Mesh.h"

namespace eng {

namespace {

// Rounds to the nearest step, so 0.5 becomes 128; the clamp keeps the result within a byte.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }

// One FNV-1a round per byte: xor first, then multiply, with the 64-bit overflow wrapping by
// design.
void mix(std::uint64_t& h, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

// Up to `samples` evenly spread elements of a list.
template <class T>
void sampleList(std::uint64_t& h, const std::vector<T>& list, std::size_t samples = 16) {
    // back() below needs at least one element. An emptied list still shows up in the signature's
    // counts.
    if (list.empty()) return;
    // With 100 elements the step is 6, so 0, 6, 12 up to 96 are hashed and the last one, 99, is
    // added after the loop. Short lists get a step of 1 and are hashed whole.
    const std::size_t step = std::max<std::size_t>(1, list.size() / samples);
    for (std::size_t i = 0; i < list.size(); i += step) mix(h, &list[i], sizeof(T));
    mix(h, &list.back(), sizeof(T));
}

}  // namespace

bool GlMeshCache::Signature::operator==(const Signature& o) const {
    // Storage addresses are only compared, never followed, so it does not matter if the old lists
    // have been freed since.
    return std::equal(std::begin(counts), std::end(counts), std::begin(o.counts)) &&
           std::equal(std::begin(storage), std::end(storage), std::begin(o.storage)) && sample == o.sample;
}

GlMeshCache::~GlMeshCache() { clear(); }

// Runs on each get() of a known mesh, so it samples the lists instead of reading them whole.
// Normals take part by count and address only.
GlMeshCache::Signature GlMeshCache::signatureOf(const Mesh& m) {
    Signature s;
    s.counts[0] = m.positions.size();
    s.counts[1] = m.normals.size();
    s.counts[2] = m.uvs.size();
    s.counts[3] = m.colors.size();
    s.counts[4] = m.indices.size();
    s.storage[0] = m.positions.data();
    s.storage[1] = m.normals.data();
    s.storage[2] = m.uvs.data();
    s.storage[3] = m.colors.data();
    s.storage[4] = m.indices.data();
    std::uint64_t h = 14695981039346656037ull;
    sampleList(h, m.positions);
    sampleList(h, m.uvs);
    sampleList(h, m.colors);
    sampleList(h, m.indices);
    s.sample = h;
    return s;
}

std::vector<GlVertex> GlMeshCache::vertices(const Mesh& m) {
    const std::size_t n = m.positions.size();
    std::vector<Vec3> normals;
    // A list counts as present only when it has one element per position; uvs and colours below
    // follow the same rule and otherwise fall back to zero and white.
    const bool haveNormals = m.normals.size() == n;
    if (!haveNormals) {
        // Area-weighted sums of the faces around each vertex. A front face
        // a, b, c (clockwise seen from outside) faces along (b - a) x (c - a).
        normals.assign(n, Vec3(0));
        // Writing i + 2 < size drops an incomplete last triangle and avoids the unsigned wrap that
        // size - 2 would give on a short list.
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            // Left unnormalised on purpose: the length is twice the triangle's area, which is what
            // gives large faces more weight in the sum.
            const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
        for (Vec3& v : normals) {
            const float len = glm::length(v);
            // A vertex no triangle uses, or whose faces cancel out, has no direction to normalise
            // and gets straight up.
            v = len > 1e-12f ? v / len : Vec3(0, 1, 0);
        }
    }
    std::vector<GlVertex> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        GlVertex& v = out[i];
        const Vec3& p = m.positions[i];
        const Vec3& nrm = haveNormals ? m.normals[i] : normals[i];
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = nrm.x, v.normal[1] = nrm.y, v.normal[2] = nrm.z;
        const Vec2 uv = m.uvs.size() == n ? m.uvs[i] : Vec2(0);
        v.uv[0] = uv.x, v.uv[1] = uv.y;
        const Color c = m.colors.size() == n ? m.colors[i] : Color::white();
        v.color[0] = toByte(c.r), v.color[1] = toByte(c.g), v.color[2] = toByte(c.b), v.color[3] = toByte(c.a);
    }
    return out;
}

void GlMeshCache::setupVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    glEnableVertexAttribArray(AttribPosition);
    glVertexAttribPointer(AttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, position)));
    // Each pointer call records the array buffer bound at that moment in the vertex array, so both
    // must be bound before this function is called.
    glEnableVertexAttribArray(AttribNormal);
    glVertexAttribPointer(AttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, normal)));
    glEnableVertexAttribArray(AttribUv);
    glVertexAttribPointer(AttribUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GlVertex, uv)));
    glEnableVertexAttribArray(AttribColor);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(AttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, color)));
}

void GlMeshCache::upload(Entry& e, const Mesh& m) {
    // The names are made once per entry; a later upload refills the same buffers.
    if (!e.buffers.vao) {
        glGenVertexArrays(1, &e.buffers.vao);
        glGenBuffers(1, &e.buffers.vbo);
        glGenBuffers(1, &e.buffers.ibo);
    }
    const std::vector<GlVertex> verts = vertices(m);
    // Indices past the vertex list would read outside the buffer: drop those triangles.
    std::vector<std::uint32_t> indices;
    indices.reserve(m.indices.size());
    const std::size_t n = m.positions.size();
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        if (a < n && b < n && c < n) indices.insert(indices.end(), {a, b, c});
        else indices.insert(indices.end(), {0, 0, 0});  // keeps submesh ranges in place
    }
    glBindVertexArray(e.buffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.buffers.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GlVertex)), verts.data(),
                 GL_STATIC_DRAW);
    setupVertexLayout();
    // The index buffer binding is stored in the vertex array, so it has to happen while that array
    // is bound and before it is unbound below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.buffers.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    // Counts whole triangles only, so it can be smaller than the mesh's own list; drawMesh()
    // checks its ranges against this number.
    e.buffers.indexCount = static_cast<std::uint32_t>(indices.size());
    e.signature = signatureOf(m);
    ++uploads_;
}

const GlMeshBuffers* GlMeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->positions.empty() || mesh->indices.size() < 3) return nullptr;
    auto it = entries_.find(mesh.get());
    if (it != entries_.end()) {
        Entry& e = it->second;
        // Same address, different mesh: the old one died and its memory was reused.
        const bool sameMesh = !e.mesh.owner_before(mesh) && !mesh.owner_before(e.mesh) && !e.mesh.expired();
        if (!sameMesh) e.mesh = mesh;
        // A new mesh at a reused address is uploaded even if its signature happens to match.
        if (!sameMesh || !(e.signature == signatureOf(*mesh))) upload(e, *mesh);
        e.lastUsed = frame_;
        return &e.buffers;
    }
    // The new entry starts with zero names, which makes upload() create the GL objects.
    Entry& e = entries_[mesh.get()];
    e.mesh = mesh;
    upload(e, *mesh);
    e.lastUsed = frame_;
    return &e.buffers;
}

void GlMeshCache::endFrame(int idleFrames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        // An entry used in the frame just ended differs by 1 here, so with 600 it goes after 600
        // further frames without use.
        if (e.mesh.expired() || frame_ - e.lastUsed > static_cast<std::uint64_t>(idleFrames)) {
            release(e.buffers);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::release(GlMeshBuffers& b) {
    if (b.vao) glDeleteVertexArrays(1, &b.vao);
    if (b.vbo) glDeleteBuffers(1, &b.vbo);
    if (b.ibo) glDeleteBuffers(1, &b.ibo);
    // Zeroed names make a second release of the same buffers do nothing.
    b = {};
}

void GlMeshCache::clear() {
    for (auto& [mesh, e] : entries_) release(e.buffers);
    entries_.clear();
}

}  // namespace eng

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "content/MeshBatch.h"
#include "content/MeshBuilder.h"

namespace {

using content::Axis;
using content::MeshBuilder;
using eng::Vec3;

// Counts the triangles of a convex mesh that face inward: the engine draws
// only faces wound so that (b - a) x (c - a) points out of the shape.
int inwardFaces(const eng::Mesh& mesh) {
    Vec3 centre(0);
    for (const Vec3& p : mesh.positions) centre += p;
    centre /= static_cast<float>(mesh.positions.size());
    int bad = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                   c = mesh.positions[mesh.indices[i + 2]];
        const Vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, (a + b + c) / 3.0f - centre) <= 0) ++bad;
    }
    return bad;
}

}  // namespace

TEST(ContentMeshBuilder, ConvexPiecesFaceOutward) {
    struct Case {
        const char* name;
        std::function<void(MeshBuilder&)> build;
        std::size_t triangles;
    };
    const Case cases[] = {
        {"box", [](MeshBuilder& b) { b.box(Vec3(1, 2, 3), Vec3(1, 0.5f, 2)); }, 12},
        {"prism, counter-clockwise profile", [](MeshBuilder& b) { b.prism({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Axis::X, -1, 1); }, 12},
        {"prism, clockwise profile", [](MeshBuilder& b) { b.prism({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, Axis::Y, 0, 2); }, 12},
        {"cylinder along z", [](MeshBuilder& b) { b.cylinder(Vec3(0, 1, 0), 0.5f, 2, Axis::Z, 8); }, 8 * 2 + 2 * 6},
        {"tower", [](MeshBuilder& b) { b.taper(Vec3(0), 1, 0.5f, 3, 6); }, 6 * 2 + 2 * 4},
        {"cone (apex sides dropped)", [](MeshBuilder& b) { b.taper(Vec3(0), 1, 0, 2, 5); }, 5 + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b(c.name);
        c.build(b);
        auto mesh = b.build();
        EXPECT_EQ(mesh->indices.size(), c.triangles * 3);
        EXPECT_EQ(inwardFaces(*mesh), 0);
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    }
}

TEST(ContentMeshBuilder, SlotsBecomeSubmeshesInOrder) {
    MeshBuilder b("slots");
    b.slot(2).box(Vec3(0), Vec3(1));
    b.slot(0).box(Vec3(3, 0, 0), Vec3(1));
    auto mesh = b.build();
    ASSERT_EQ(mesh->subMeshes.size(), 3u);
    EXPECT_EQ(mesh->subMesh(0).indexCount, 36u);
    EXPECT_EQ(mesh->subMesh(1).indexCount, 0u);  // an unused slot stays, so slot i keeps material i
    EXPECT_EQ(mesh->subMesh(2).indexStart, 36u);
    EXPECT_EQ(mesh->bounds().min, Vec3(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(mesh->bounds().max, Vec3(3.5f, 0.5f, 0.5f));
}

// Merged scenery: one submesh per distinct material, pieces placed by their
// poses, and a mirrored piece still faces outward.
TEST(ContentMeshBatch, MergesByMaterialAndKeepsWinding) {
    auto red = std::make_shared<eng::Material>("red"), blue = std::make_shared<eng::Material>("blue");
    MeshBuilder two("two");
    two.slot(0).box(Vec3(0), Vec3(1));
    two.slot(1).box(Vec3(0, 2, 0), Vec3(1));
    auto piece = two.build();

    content::MeshBatch batch;
    batch.add(piece, {red, blue}, content::MeshBatch::pose(Vec3(10, 0, 0)));
    batch.add(piece, {blue, red}, content::MeshBatch::pose(Vec3(-10, 0, 0), Vec3(0, 90, 0), Vec3(-1, 1, 1)));
    auto [mesh, materials] = batch.merge("test/ContentMeshBatch");
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0], red);
    EXPECT_EQ(materials[1], blue);
    ASSERT_EQ(mesh->subMeshes.size(), 2u);
    EXPECT_EQ(mesh->subMesh(0).indexCount, 72u);
    EXPECT_EQ(mesh->subMesh(1).indexCount, 72u);
    EXPECT_FLOAT_EQ(mesh->bounds().min.x, -10.5f);
    EXPECT_FLOAT_EQ(mesh->bounds().max.x, 10.5f);
    // Each unit box of the result, checked on its own.
    for (std::size_t box = 0; box < 4; ++box) {
        eng::Mesh one;
        for (std::size_t i = 0; i < 36; ++i) {
            one.indices.push_back(static_cast<std::uint32_t>(i));
            one.positions.push_back(mesh->positions[mesh->indices[box * 36 + i]]);
        }
        EXPECT_EQ(inwardFaces(one), 0) << box;
    }
}

// Corners alike in position, normal and uv are stored once (the halves of a
// box's faces share them), and every triangle still carries its face's normal.
TEST(ContentMeshBuilder, StoresEachDistinctCornerOnce) {
    MeshBuilder b("box");
    b.box(Vec3(0), Vec3(1, 2, 3));
    auto mesh = b.build();
    ASSERT_EQ(mesh->indices.size(), 36u);
    EXPECT_LE(mesh->positions.size(), 28u);
    // To the bit: a -0 normal component keeps its corner apart from a +0 one.
    auto same = [&](std::size_t i, std::size_t j) {
        return std::memcmp(&mesh->positions[i], &mesh->positions[j], sizeof(Vec3)) == 0 &&
               std::memcmp(&mesh->normals[i], &mesh->normals[j], sizeof(Vec3)) == 0 &&
               std::memcmp(&mesh->uvs[i], &mesh->uvs[j], sizeof(eng::Vec2)) == 0;
    };
    for (std::size_t i = 0; i < mesh->positions.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(same(i, j)) << i << " repeats " << j;
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        const std::uint32_t a = mesh->indices[i], b2 = mesh->indices[i + 1], c = mesh->indices[i + 2];
        const Vec3 face = glm::normalize(glm::cross(mesh->positions[b2] - mesh->positions[a], mesh->positions[c] - mesh->positions[a]));
        for (std::uint32_t v : {a, b2, c}) EXPECT_LT(glm::length(mesh->normals[v] - face), 1e-5f) << i;
    }
}

// Merging places each vertex of a part once, and every corner of the merged
// mesh is the placed corner of its piece.
TEST(ContentMeshBatch, PlacesEachVertexOfAPartOnce) {
    auto grey = std::make_shared<eng::Material>("grey");
    MeshBuilder b("piece");
    b.box(Vec3(0), Vec3(1));
    auto piece = b.build();
    const eng::Mat4 poses[] = {content::MeshBatch::pose(Vec3(5, 0, 0)), content::MeshBatch::pose(Vec3(0, 0, 7), Vec3(0, 30, 0))};
    content::MeshBatch batch;
    for (const eng::Mat4& pose : poses) batch.add(piece, {grey}, pose);
    auto [mesh, materials] = batch.merge("test/ContentMeshBatch/shared");
    ASSERT_EQ(mesh->positions.size(), 2 * piece->positions.size());
    ASSERT_EQ(mesh->indices.size(), 2 * piece->indices.size());
    for (std::size_t part = 0; part < 2; ++part)
        for (std::size_t i = 0; i < piece->indices.size(); ++i) {
            const std::uint32_t from = piece->indices[i], to = mesh->indices[part * piece->indices.size() + i];
            EXPECT_EQ(mesh->positions[to], Vec3(poses[part] * eng::Vec4(piece->positions[from], 1))) << part << " " << i;
            EXPECT_EQ(mesh->uvs[to], piece->uvs[from]);
        }
}

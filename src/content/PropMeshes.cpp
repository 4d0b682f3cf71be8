/*
 * Builds the low-poly meshes for scenery: plants, signs, buildings, landmarks, roadside posts and
 * a few flat quads. Each shape method hands ContentLibrary::mesh a name and a lambda, and the
 * lambda assembles primitives in a MeshBuilder and returns the built mesh. Shapes that take
 * arguments put them into the name through key(), so the name and the geometry must be changed
 * together. Y is up, and a part that faces the viewer is put on the -z side. The slot numbers
 * separate the materials of one mesh, so whoever assigns materials depends on their order.
 */
#include "content/PropMeshes.h"

#include <cmath>
#include <cstdio>

#include "content/ContentLibrary.h"
#include "content/MeshBuilder.h"

namespace content {

namespace {

using eng::Vec2;
using eng::Vec3;

constexpr float kPi = 3.14159265f;

}  // namespace

// Formats one or two numbers into a mesh name. A pattern with a single conversion ignores the
// second value, which is how one-number names work. Patterns must use floating-point conversions
// such as %.2f, because both values are passed as doubles. The buffer holds 95 characters plus the
// terminator, and a longer name is cut off.
std::string PropMeshes::key(const char* pattern, float a, float b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, static_cast<double>(a), static_cast<double>(b));
    return buf;
}

// The crown is two tapers that meet at y 0.9 with the same radius, 0.95: the lower one flares out
// from 0.3 and the upper one narrows to 0.2. The trunk runs up to 1.2, so its top is hidden inside
// the crown.
std::shared_ptr<eng::Mesh> PropMeshes::tree() {
    return ContentLibrary::mesh("Prop/Tree", [] {
        MeshBuilder b("Tree");
        b.slot(0).cylinder(Vec3(0, 0.6f, 0), 0.12f, 1.2f, Axis::Y, 6);
        b.slot(1).taper(Vec3(0, 0.9f, 0), 0.95f, 0.2f, 2.2f, 7);
        b.slot(1).taper(Vec3(0, 0.5f, 0), 0.3f, 0.95f, 0.4f, 7);
        return b.build();
    });
}

// The two variants need separate names because the snowy one has extra geometry and is the only
// one that uses slot 2.
std::shared_ptr<eng::Mesh> PropMeshes::pine(bool snowy) {
    return ContentLibrary::mesh(snowy ? "Prop/SnowPine" : "Prop/Pine", [snowy] {
        MeshBuilder b("Pine");
        b.slot(0).cylinder(Vec3(0, 0.4f, 0), 0.12f, 0.8f, Axis::Y, 6);
        // The three cones overlap in height (0.6 to 2.2, 1.4 to 2.8, 2.1 to 3.3), so each tip is
        // buried in the cone above and no trunk shows between them.
        b.slot(1).taper(Vec3(0, 0.6f, 0), 1.0f, 0.0f, 1.6f, 8);
        b.slot(1).taper(Vec3(0, 1.4f, 0), 0.8f, 0.0f, 1.4f, 8);
        b.slot(1).taper(Vec3(0, 2.1f, 0), 0.55f, 0.0f, 1.2f, 8);
        if (snowy) {
            // The cap must be wider than the cone under it. At y 2.85 the top cone has narrowed to
            // about 0.21, so a radius of 0.26 covers it, and the cap ends at 3.31, just above the
            // tip at 3.3.
            b.slot(2).taper(Vec3(0, 2.85f, 0), 0.26f, 0.0f, 0.46f, 8);
            b.slot(2).taper(Vec3(0, 1.62f, 0), 0.86f, 0.75f, 0.06f, 8);
        }
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::bush() {
    return ContentLibrary::mesh("Prop/Bush", [] {
        MeshBuilder b("Bush");
        // Both halves share the radius 0.7 at y 0.35, so changing one means changing the other or
        // a step appears.
        b.taper(Vec3(0), 0.55f, 0.7f, 0.35f, 6);
        b.taper(Vec3(0, 0.35f, 0), 0.7f, 0.3f, 0.4f, 6);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::palm() {
    return ContentLibrary::mesh("Prop/Palm", [] {
        MeshBuilder b("Palm");
        // Three upright pieces, each shifted further towards +x, imitate a bent trunk. They are
        // 1.5 long but only 1.45 apart, so they overlap by 0.05 and leave no gap at the joints.
        b.slot(0).cylinder(Vec3(0, 0.75f, 0), 0.13f, 1.5f, Axis::Y, 6);
        b.slot(0).cylinder(Vec3(0.08f, 2.2f, 0), 0.12f, 1.5f, Axis::Y, 6);
        b.slot(0).cylinder(Vec3(0.2f, 3.65f, 0), 0.1f, 1.5f, Axis::Y, 6);
        const Vec3 top(0.22f, 4.4f, 0);
        for (int k = 0; k < 7; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / 7;
            // The side vector is dir turned a quarter turn in the ground plane, which gives each
            // leaf its width.
            const Vec3 dir(std::cos(a), 0, std::sin(a)), side(-dir.z, 0, dir.x);
            // A leaf rises slightly to its middle and then droops. For k = 0 the middle is at
            // (1.12, 4.45, 0) and the tip at (1.92, 3.8, 0).
            const Vec3 tip = top + dir * 1.7f + Vec3(0, -0.6f, 0), mid = top + dir * 0.9f + Vec3(0, 0.05f, 0);
            // Every piece of a leaf is added twice, with an upward and a downward normal, so that
            // it can be seen from below as well as from above.
            for (float face : {1.0f, -1.0f}) {
                // Giving the tip twice collapses the quad into a triangle.
                b.slot(1).quad(top - side * 0.06f, mid - side * 0.28f, tip, tip, Vec3(0, face, 0));
                b.slot(1).quad(top + side * 0.06f, mid + side * 0.28f, tip, tip, Vec3(0, face, 0));
                b.slot(1).quad(top - side * 0.06f, top + side * 0.06f, mid + side * 0.28f, mid - side * 0.28f,
                               Vec3(0, face, 0));
            }
        }
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::turbineTower() {
    return ContentLibrary::mesh("Prop/TurbineTower", [] {
        MeshBuilder b("TurbineTower");
        b.taper(Vec3(0), 0.4f, 0.18f, 14.0f, 8);
        // The housing on top spans y 13.975 to 14.525, so it sinks slightly into the tower, which
        // ends at 14. It is shifted towards +z and reaches from -0.45 to 0.85.
        b.box(Vec3(0, 14.25f, 0.2f), Vec3(0.55f, 0.55f, 1.3f));
        return b.build();
    });
}

// Three blades in the xy plane, turning about z.
std::shared_ptr<eng::Mesh> PropMeshes::turbineRotor() {
    return ContentLibrary::mesh("Prop/TurbineRotor", [] {
        MeshBuilder b("TurbineRotor");
        // The hub is centred on the origin, so a rotation about z spins the rotor in place.
        b.cylinder(Vec3(0), 0.28f, 0.45f, Axis::Z, 8);
        for (int k = 0; k < 3; ++k) {
            // The extra quarter turn makes the first blade point straight up; the others follow at
            // 120 degree steps.
            const float a = 2 * kPi * static_cast<float>(k) / 3 + kPi / 2;
            const Vec2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
            b.prism({side * 0.16f + dir * 0.2f, dir * 6.0f + side * 0.04f, dir * 6.0f - side * 0.04f,
                     -side * 0.1f + dir * 0.2f},
                    Axis::Z, -0.05f, 0.05f);
        }
        return b.build();
    });
}

// Slot 0 frame and posts, slot 1 the printed face (towards the traffic, -z).
std::shared_ptr<eng::Mesh> PropMeshes::billboard() {
    return ContentLibrary::mesh("Prop/Billboard", [] {
        MeshBuilder b("Billboard");
        for (float side : {-1.0f, 1.0f}) b.slot(0).cylinder(Vec3(side * 2.0f, 2.3f, 0.1f), 0.1f, 4.6f, Axis::Y, 6);
        b.slot(0).box(Vec3(0, 4.2f, 0.05f), Vec3(5.0f, 2.4f, 0.12f));
        // The layers are stacked in z so that they don't share a surface: the frame's front is at
        // -0.01 and the printed face fills -0.05 to -0.01. The face is 0.3 smaller each way, which
        // leaves a 0.15 rim of frame.
        b.slot(1).box(Vec3(0, 4.2f, -0.03f), Vec3(4.7f, 2.1f, 0.04f));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::billboardScreen() {
    return ContentLibrary::mesh("Prop/BillboardScreen", [] {
        MeshBuilder b("BillboardScreen");
        // Centred on the origin and not at the billboard's height, so it has to be placed
        // separately. At 4.6 by 2.0 it fits within the 4.7 by 2.1 printed face.
        b.quad(Vec3(-2.3f, -1.0f, 0), Vec3(2.3f, -1.0f, 0), Vec3(2.3f, 1.0f, 0), Vec3(-2.3f, 1.0f, 0), Vec3(0, 0, -1));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::pole(float height, float radius) {
    // Both values are rounded to two decimals in the name, so heights of 4.001 and 4.004 give the
    // same name. Sizes that must differ have to differ by more than that.
    return ContentLibrary::mesh(key("Prop/Pole/%.2f/%.2f", height, radius), [=] {
        MeshBuilder b("Pole");
        b.cylinder(Vec3(0, height * 0.5f, 0), radius, height, Axis::Y, 6);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::box(const Vec3& size) {
    // key() takes two numbers, so the third dimension is formatted by a second call and appended.
    // The box is centred on the origin, unlike pole() and building(), which stand on y 0.
    return ContentLibrary::mesh(key("Prop/Box/%.2f/%.2f", size.x, size.y) + key("/%.2f", size.z), [=] {
        MeshBuilder b("Box");
        b.box(Vec3(0), size);
        return b.build();
    });
}

// Walls (slot 0), window bands on the three faces a driver sees (slot 1), roof (slot 2).
std::shared_ptr<eng::Mesh> PropMeshes::building(const Vec3& size) {
    // The name keeps only one decimal per dimension, so sizes of 6.01 and 6.04 get the same name.
    return ContentLibrary::mesh(key("Prop/Building/%.1f/%.1f", size.x, size.y) + key("/%.1f", size.z), [=] {
        MeshBuilder b("Building");
        const float w = size.x, h = size.y, d = size.z;
        b.slot(0).box(Vec3(0, h * 0.5f, 0), size);
        // Bands cover 84 percent of a face and leave bare wall at both ends. The offset e lifts
        // them 0.02 off the wall, since quads lying in the wall's own plane would flicker.
        const float fw = w * 0.42f, fd = d * 0.42f, e = 0.02f;
        // One band per storey, stopping early enough to stay clear of the roof. A height of 6
        // gives bands at 1.4, 3.1 and 4.8; a height of 2 gives none.
        for (float y = 1.4f; y < h - 0.8f; y += 1.7f) {
            const float lo = y - 0.38f, hi = y + 0.38f;
            b.slot(1).quad(Vec3(-fw, lo, -d * 0.5f - e), Vec3(fw, lo, -d * 0.5f - e), Vec3(fw, hi, -d * 0.5f - e),
                           Vec3(-fw, hi, -d * 0.5f - e), Vec3(0, 0, -1));
            // The side faces get bands as well, but the +z face stays plain, so a building has to
            // be placed with that face turned away from the driver.
            for (float side : {-1.0f, 1.0f}) {
                const float x = side * (w * 0.5f + e);
                b.slot(1).quad(Vec3(x, lo, -fd), Vec3(x, lo, fd), Vec3(x, hi, fd), Vec3(x, hi, -fd), Vec3(side, 0, 0));
            }
        }
        // The slab sits on top of the walls, from h to h + 0.3, so the full height is 0.3 more
        // than size.y.
        b.slot(2).box(Vec3(0, h + 0.15f, 0), Vec3(w * 1.03f, 0.3f, d * 1.03f));
        return b.build();
    });
}

// Pole with an arm reaching towards +x and a lamp head at its end.
std::shared_ptr<eng::Mesh> PropMeshes::streetLamp() {
    return ContentLibrary::mesh("Prop/StreetLamp", [] {
        MeshBuilder b("StreetLamp");
        // The arm points to +x only, so a lamp on the other side of a road has to be turned half
        // round.
        b.cylinder(Vec3(0, 2.0f, 0), 0.06f, 4.0f, Axis::Y, 6);
        b.box(Vec3(0.5f, 4.0f, 0), Vec3(1.0f, 0.06f, 0.06f));
        b.box(Vec3(1.0f, 3.95f, 0), Vec3(0.36f, 0.1f, 0.2f));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::searchBeam() {
    return ContentLibrary::mesh("Prop/SearchBeam", [] {
        MeshBuilder b("SearchBeam");
        // The narrow end is at the origin, so rotating the object swings the beam about its
        // source.
        b.taper(Vec3(0), 0.25f, 2.2f, 45.0f, 8);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::cactus() {
    return ContentLibrary::mesh("Prop/Cactus", [] {
        MeshBuilder b("Cactus");
        b.cylinder(Vec3(0, 1.1f, 0), 0.22f, 2.2f, Axis::Y, 8);
        // Each arm starts inside the trunk and ends inside its upright part. Here the box runs
        // from x 0.1 to 0.6, while the trunk's radius is 0.22 and the upright stands at 0.55.
        b.box(Vec3(0.35f, 0.95f, 0), Vec3(0.5f, 0.22f, 0.22f));
        b.cylinder(Vec3(0.55f, 1.35f, 0), 0.14f, 0.8f, Axis::Y, 6);
        b.box(Vec3(-0.3f, 1.35f, 0), Vec3(0.4f, 0.2f, 0.2f));
        b.cylinder(Vec3(-0.45f, 1.65f, 0), 0.12f, 0.6f, Axis::Y, 6);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::rock() {
    return ContentLibrary::mesh("Prop/Rock", [] {
        MeshBuilder b("Rock");
        // The base is sunk 0.1 below the origin so that slightly uneven ground doesn't expose its
        // underside.
        b.taper(Vec3(0, -0.1f, 0), 1.0f, 0.55f, 0.9f, 5, 17);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::mesa() {
    return ContentLibrary::mesh("Prop/Mesa", [] {
        MeshBuilder b("Mesa");
        b.taper(Vec3(0), 26.0f, 19.0f, 18.0f, 7, 10);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::dune() {
    return ContentLibrary::mesh("Prop/Dune", [] {
        MeshBuilder b("Dune");
        // The lower layer ends at y 2.8 with radius 6, exactly where the upper one begins.
        b.taper(Vec3(0, -0.2f, 0), 16.0f, 6.0f, 3.0f, 7);
        b.taper(Vec3(0, 2.8f, 0), 6.0f, 1.0f, 1.2f, 7);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::water(float width, float length) {
    return ContentLibrary::mesh(key("Prop/Water/%.1f/%.1f", width, length), [=] {
        MeshBuilder b("Water");
        // The origin is a corner and the sheet extends towards +x and +z, whereas groundQuad() is
        // centred.
        b.quad(Vec3(0, 0, 0), Vec3(width, 0, 0), Vec3(width, 0, length), Vec3(0, 0, length), Vec3(0, 1, 0));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::windpumpTower() {
    return ContentLibrary::mesh("Prop/WindpumpTower", [] {
        MeshBuilder b("WindpumpTower");
        // With four sides, the radius reaches to the corners, and the 45 degree turn sets the flat
        // sides square to the axes. The other four-sided tapers turned by 45 work the same way.
        b.taper(Vec3(0), 0.85f, 0.12f, 6.0f, 4, 45);
        b.box(Vec3(0, 6.2f, -0.9f), Vec3(0.05f, 0.6f, 1.4f));  // tail vane
        return b.build();
    });
}

// Twelve narrow blades in the xy plane.
std::shared_ptr<eng::Mesh> PropMeshes::windpumpWheel() {
    return ContentLibrary::mesh("Prop/WindpumpWheel", [] {
        MeshBuilder b("WindpumpWheel");
        b.cylinder(Vec3(0), 0.12f, 0.2f, Axis::Z, 6);
        for (int k = 0; k < 12; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / 12;
            const Vec2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
            // Blades widen outwards from 0.08 to 0.28. Neighbours are about 0.62 apart at the rim,
            // so gaps remain between them.
            b.prism({dir * 0.3f - side * 0.04f, dir * 1.2f - side * 0.14f, dir * 1.2f + side * 0.14f,
                     dir * 0.3f + side * 0.04f},
                    Axis::Z, -0.02f, 0.02f);
        }
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::dish() {
    return ContentLibrary::mesh("Prop/Dish", [] {
        MeshBuilder b("Dish");
        // The bowl widens upwards, so it looks straight up until the object is tilted.
        b.taper(Vec3(0), 0.25f, 1.6f, 0.5f, 10);
        b.cylinder(Vec3(0, 0.9f, 0), 0.05f, 1.0f, Axis::Y, 4);
        return b.build();
    });
}

// A gate spanning the road: posts just outside the asphalt.
std::shared_ptr<eng::Mesh> PropMeshes::torii(float halfSpan) {
    return ContentLibrary::mesh(key("Prop/Torii/%.2f", halfSpan), [=] {
        MeshBuilder b("Torii");
        // halfSpan is measured to the centre of a post, so the clear width is 0.5 less than the
        // full span: a halfSpan of 5 leaves 9.5.
        for (float side : {-1.0f, 1.0f}) b.slot(0).cylinder(Vec3(side * halfSpan, 2.6f, 0), 0.25f, 5.2f, Axis::Y, 8);
        b.slot(0).box(Vec3(0, 4.3f, 0), Vec3(halfSpan * 2 + 0.6f, 0.35f, 0.4f));
        // The top beam spans y 4.85 to 5.25 and so covers the post tops at 5.2. It reaches 0.8
        // past each post centre, against 0.3 for the lower beam.
        b.slot(1).box(Vec3(0, 5.05f, 0), Vec3(halfSpan * 2 + 1.6f, 0.4f, 0.55f));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::pagoda() {
    return ContentLibrary::mesh("Prop/Pagoda", [] {
        MeshBuilder b("Pagoda");
        float y = 0, r = 4.0f;
        // Each storey is 3 of wall plus 1 of roof, and the radius shrinks by a fifth: 4, 3.2,
        // 2.56, 2.05. A roof closes to 0.7 of its storey's radius, less than the 0.8 of the next
        // wall, so that wall covers the opening.
        for (int level = 0; level < 4; ++level) {
            b.slot(0).taper(Vec3(0, y, 0), r, r * 0.95f, 3.0f, 4, 45);
            b.slot(1).taper(Vec3(0, y + 3.0f, 0), r * 1.6f, r * 0.7f, 1.0f, 4, 45);
            y += 4.0f;
            r *= 0.8f;
        }
        // After the loop y is 16, the top of the last roof, and the mast stands on it up to 19.
        b.slot(1).cylinder(Vec3(0, y + 1.5f, 0), 0.12f, 3.0f, Axis::Y, 6);
        return b.build();
    });
}

// Four blades in the local xz plane, turning about the local up axis.
std::shared_ptr<eng::Mesh> PropMeshes::pinwheel() {
    return ContentLibrary::mesh("Prop/Pinwheel", [] {
        MeshBuilder b("Pinwheel");
        for (int k = 0; k < 4; ++k) {
            const float a = kPi * 0.5f * static_cast<float>(k);
            const Vec2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
            // Slots alternate between 0 and 1, so opposite blades share a colour.
            b.slot(static_cast<std::size_t>(k % 2))
                .prism({Vec2(0), dir * 0.45f, dir * 0.3f + side * 0.25f}, Axis::Y, -0.01f, 0.01f);
        }
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::snowman() {
    return ContentLibrary::mesh("Prop/Snowman", [] {
        MeshBuilder b("Snowman");
        // A ball is two tapers joined at its widest point, y, with flat ends at 0.6 of the radius.
        // It spans y - r to y + r; the three balls reach 0 to 1.1, 1.05 to 1.85 and 1.82 to 2.38,
        // so they overlap a little.
        auto ball = [&](float y, float r) {
            b.slot(0).taper(Vec3(0, y - r, 0), r * 0.6f, r, r, 8);
            b.slot(0).taper(Vec3(0, y, 0), r, r * 0.6f, r, 8);
        };
        ball(0.55f, 0.55f);
        ball(1.45f, 0.4f);
        ball(2.1f, 0.28f);
        b.slot(1).cylinder(Vec3(0, 2.5f, 0), 0.22f, 0.3f, Axis::Y, 8);
        b.slot(1).cylinder(Vec3(0, 2.36f, 0), 0.32f, 0.04f, Axis::Y, 8);
        // The nose starts at z -0.25, just inside the head of radius 0.28, and sticks out towards
        // -z.
        b.slot(2).prism({{-0.05f, -0.05f}, {0.05f, -0.05f}, {0, 0.05f}}, Axis::Z, -0.6f, -0.25f, Vec3(0, 2.1f, 0));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::pyramid() {
    return ContentLibrary::mesh("Prop/Pyramid", [] {
        MeshBuilder b("Pyramid");
        // The radius 1 is to the corners, so a side of the base is about 1.41 long.
        b.taper(Vec3(0), 1.0f, 0.0f, 0.9f, 4, 45);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::obelisk() {
    return ContentLibrary::mesh("Prop/Obelisk", [] {
        MeshBuilder b("Obelisk");
        b.slot(0).box(Vec3(0, 0.3f, 0), Vec3(1.6f, 0.6f, 1.6f));
        b.slot(0).taper(Vec3(0, 0.6f, 0), 0.7f, 0.45f, 9.0f, 4, 45);
        // The cap starts with the same radius the shaft ends with, 0.45, so the edges run on
        // without a step.
        b.slot(1).taper(Vec3(0, 9.6f, 0), 0.45f, 0.0f, 0.8f, 4, 45);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::roadsidePost(Post kind) {
    // The kind's numeric value goes into the name, so each enumerator needs its own value.
    return ContentLibrary::mesh(key("Prop/Post/%.0f", static_cast<float>(kind)), [kind] {
        MeshBuilder b("RoadsidePost");
        // There is no default case: a new kind without a case here would produce a mesh with no
        // parts.
        switch (kind) {
        case Post::Delineator:
            b.slot(0).box(Vec3(0, 0.35f, 0), Vec3(0.08f, 0.7f, 0.07f));
            // The reflector is on the -z side and stands about 0.01 proud of the post's front at
            // -0.035, so the post must face the traffic that way.
            b.slot(1).box(Vec3(0, 0.58f, -0.04f), Vec3(0.06f, 0.12f, 0.012f));
            break;
        case Post::Bollard:
            b.slot(0).cylinder(Vec3(0, 0.42f, 0), 0.07f, 0.6f, Axis::Y, 6);
            b.slot(1).cylinder(Vec3(0, 0.62f, 0), 0.075f, 0.09f, Axis::Y, 6);
            break;
        case Post::TelegraphPole:
            b.slot(0).cylinder(Vec3(0, 3.0f, 0), 0.1f, 6.0f, Axis::Y, 6);
            b.slot(0).box(Vec3(0, 5.6f, 0), Vec3(1.7f, 0.1f, 0.1f));
            // The insulators rest on the crossarm, whose top is at 5.65.
            for (float x : {-0.75f, -0.3f, 0.3f, 0.75f}) b.slot(1).box(Vec3(x, 5.72f, 0), Vec3(0.06f, 0.14f, 0.06f));
            break;
        case Post::Stake:
            b.slot(0).box(Vec3(0, 0.3f, 0), Vec3(0.06f, 0.6f, 0.06f));
            // The slat runs from z 0 to 5, so stakes have to be spaced 5 apart along z for the
            // fence to join up. The last stake in a row has a slat too.
            b.slot(0).box(Vec3(0, 0.42f, 2.5f), Vec3(0.025f, 0.08f, 5.0f));  // the slat to the next stake
            b.slot(1).box(Vec3(0, 0.63f, 0), Vec3(0.07f, 0.07f, 0.07f));
            break;
        case Post::Column:
            b.slot(0).box(Vec3(0, 0.12f, 0), Vec3(0.9f, 0.25f, 0.9f));
            b.slot(0).cylinder(Vec3(0, 1.85f, 0), 0.32f, 3.2f, Axis::Y, 8);
            b.slot(0).box(Vec3(0, 3.6f, 0), Vec3(0.95f, 0.3f, 0.95f));
            // The ring's radius is 0.02 larger than the shaft's, otherwise it would be hidden or
            // flicker.
            b.slot(1).cylinder(Vec3(0, 2.9f, 0), 0.34f, 0.3f, Axis::Y, 8);
            break;
        case Post::Lantern:
            b.slot(0).box(Vec3(0, 0.08f, 0), Vec3(0.5f, 0.16f, 0.5f));
            b.slot(0).cylinder(Vec3(0, 0.5f, 0), 0.1f, 0.7f, Axis::Y, 6);
            b.slot(0).box(Vec3(0, 0.87f, 0), Vec3(0.42f, 0.06f, 0.42f));
            // The light fills the space between the plate, whose top is at 0.9, and the roof,
            // which starts at 1.18.
            b.slot(1).box(Vec3(0, 1.04f, 0), Vec3(0.3f, 0.28f, 0.3f));
            b.slot(0).taper(Vec3(0, 1.18f, 0), 0.42f, 0.05f, 0.28f, 4, 45);
            break;
        case Post::SnowPole:
            b.slot(0).cylinder(Vec3(0, 0.45f, 0), 0.03f, 0.9f, Axis::Y, 6);
            b.slot(1).cylinder(Vec3(0, 1.0f, 0), 0.032f, 0.2f, Axis::Y, 6);
            break;
        }
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::farm() {
    return ContentLibrary::mesh("Prop/Farm", [] {
        MeshBuilder b("Farm");
        // The barn's walls with its gable, a pitched roof, white trim on the doors.
        b.slot(0).prism({{-3.0f, 0}, {3.0f, 0}, {3.0f, 3.2f}, {0, 5.2f}, {-3.0f, 3.2f}}, Axis::Z, -4.5f, 4.5f);
        // The two roof halves meet at the ridge and lie just above the gable walls. They run to z
        // 4.7 on both ends, an overhang of 0.2.
        b.slot(1).prism({{-3.35f, 3.0f}, {0, 5.45f}, {0, 5.65f}, {-3.35f, 3.2f}}, Axis::Z, -4.7f, 4.7f);
        b.slot(1).prism({{3.35f, 3.0f}, {3.35f, 3.2f}, {0, 5.65f}, {0, 5.45f}}, Axis::Z, -4.7f, 4.7f);
        // Trim, door and crossbar are 0.04 thick and stacked outwards from the wall at z -4.5, so
        // each lies in front of the last. The door is 0.4 smaller each way than the trim, which
        // leaves a 0.2 border visible.
        b.slot(2).box(Vec3(0, 1.4f, -4.52f), Vec3(2.4f, 2.8f, 0.04f));
        b.slot(0).box(Vec3(0, 1.4f, -4.56f), Vec3(2.0f, 2.4f, 0.04f));
        b.slot(2).box(Vec3(0, 1.4f, -4.6f), Vec3(2.6f, 0.14f, 0.04f));
        // The silo.
        b.slot(2).cylinder(Vec3(5.0f, 4.0f, 0), 1.5f, 8.0f, Axis::Y, 10);
        b.slot(1).taper(Vec3(5.0f, 8.0f, 0), 1.55f, 0.1f, 1.3f, 10);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::glassTower(float width, float height) {
    return ContentLibrary::mesh(key("Prop/GlassTower/%.1f/%.1f", width, height), [=] {
        MeshBuilder b("GlassTower");
        // The tower steps in at 62 percent of its height. A height of 50 and width of 20 give a
        // lower block 31 tall and an upper one 14.4 wide.
        const float low = height * 0.62f, w = width, upper = width * 0.72f;
        b.slot(1).box(Vec3(0, low * 0.5f, 0), Vec3(w, low, w));
        b.slot(1).box(Vec3(0, low + (height - low) * 0.5f, 0), Vec3(upper, height - low, upper));
        // Floor bands every 4 m and corner mullions in the frame's colour.
        for (float y = 4.0f; y < height - 1.0f; y += 4.0f) {
            // A band has to match the block it wraps. With the step at 31, the band at 28 uses the
            // full width and the one at 32 the narrower one. The extra 0.08 makes it stand out
            // 0.04 on each side.
            const float s = y < low ? w : upper;
            b.slot(0).box(Vec3(0, y, 0), Vec3(s + 0.08f, 0.25f, s + 0.08f));
        }
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                b.slot(0).box(Vec3(sx * w * 0.5f, low * 0.5f, sz * w * 0.5f), Vec3(0.35f, low, 0.35f));
                b.slot(0).box(Vec3(sx * upper * 0.5f, low + (height - low) * 0.5f, sz * upper * 0.5f),
                              Vec3(0.3f, height - low, 0.3f));
            }
        // This ledge covers the step between the two blocks.
        b.slot(2).box(Vec3(0, low + 0.3f, 0), Vec3(w + 0.2f, 0.6f, w + 0.2f));
        b.slot(2).box(Vec3(0, height + 0.5f, 0), Vec3(upper * 0.6f, 1.0f, upper * 0.6f));
        // The spire adds to the given height: for 50 it starts at 51 and ends at 60.
        b.slot(2).taper(Vec3(0, height + 1.0f, 0), 0.3f, 0.0f, height * 0.18f, 4, 45);  // spire
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::tvTower() {
    return ContentLibrary::mesh("Prop/TvTower", [] {
        MeshBuilder b("TvTower");
        b.slot(0).taper(Vec3(0), 3.0f, 1.1f, 8.0f, 3, 90);
        b.slot(0).taper(Vec3(0, 8.0f, 0), 1.1f, 0.8f, 52.0f, 8);
        // The viewing pod is two tapers joined at y 59 with radius 4.5. It encloses the top of the
        // shaft, which ends at 60.
        b.slot(1).taper(Vec3(0, 56.0f, 0), 1.0f, 4.5f, 3.0f, 12);
        b.slot(1).taper(Vec3(0, 59.0f, 0), 4.5f, 1.2f, 3.0f, 12);
        b.slot(0).cylinder(Vec3(0, 63.0f, 0), 0.8f, 2.0f, Axis::Y, 8);
        b.slot(2).taper(Vec3(0, 64.0f, 0), 0.35f, 0.05f, 16.0f, 4);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::clockTower() {
    return ContentLibrary::mesh("Prop/ClockTower", [] {
        MeshBuilder b("ClockTower");
        b.slot(0).box(Vec3(0, 11.0f, 0), Vec3(5.0f, 22.0f, 5.0f));
        b.slot(0).box(Vec3(0, 22.5f, 0), Vec3(5.6f, 1.0f, 5.6f));
        // A corner radius of 4 gives a half width of about 2.83, just enough to cover the ledge
        // below, whose half width is 2.8.
        b.slot(1).taper(Vec3(0, 23.0f, 0), 4.0f, 0.0f, 8.0f, 4, 45);
        for (float side : {-1.0f, 1.0f}) {
            // The dials are centred 2.52 out and 0.06 thick, so they sink 0.01 into the wall at
            // 2.5 and stand out 0.05. The pair of calls covers all four sides.
            b.slot(2).cylinder(Vec3(0, 18.5f, side * 2.52f), 1.6f, 0.06f, Axis::Z, 12);
            b.slot(2).cylinder(Vec3(side * 2.52f, 18.5f, 0), 1.6f, 0.06f, Axis::X, 12);
        }
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::neonSign(float width, float height) {
    return ContentLibrary::mesh(key("Prop/Neon/%.1f/%.1f", width, height), [=] {
        MeshBuilder b("NeonSign");
        // The sign lies in the yz plane with its lit face towards -x, so width runs along z. The
        // backing is 0.2 larger each way and shows as a 0.1 rim.
        b.slot(1).box(Vec3(0.05f, 0, 0), Vec3(0.1f, height + 0.2f, width + 0.2f));
        b.slot(0).box(Vec3(-0.02f, 0, 0), Vec3(0.04f, height, width));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::cabin() {
    return ContentLibrary::mesh("Prop/Cabin", [] {
        MeshBuilder b("Cabin");
        b.slot(0).box(Vec3(0, 1.3f, 0), Vec3(5.0f, 2.6f, 4.0f));
        // For a prism along x the pairs are (z, y): 2.0 matches half the cabin's depth of 4.
        b.slot(0).prism({{-2.0f, 2.6f}, {2.0f, 2.6f}, {0, 4.0f}}, Axis::X, -2.5f, 2.5f);
        b.slot(1).prism({{-2.4f, 2.45f}, {0, 4.25f}, {0, 4.45f}, {-2.4f, 2.7f}}, Axis::X, -2.8f, 2.8f);
        b.slot(1).prism({{2.4f, 2.45f}, {2.4f, 2.7f}, {0, 4.45f}, {0, 4.25f}}, Axis::X, -2.8f, 2.8f);
        // The chimney starts at y 3.1, below the roof surface, so no gap shows along the slope,
        // and it ends at 4.7, above the ridge at 4.45.
        b.slot(2).box(Vec3(1.6f, 3.9f, 0.8f), Vec3(0.6f, 1.6f, 0.6f));
        b.slot(2).box(Vec3(-1.0f, 1.4f, -2.02f), Vec3(0.9f, 0.8f, 0.04f));  // window
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::tent() {
    return ContentLibrary::mesh("Prop/Tent", [] {
        MeshBuilder b("Tent");
        b.slot(0).prism({{-3.0f, 0}, {3.0f, 0}, {2.2f, 1.8f}, {0, 2.6f}, {-2.2f, 1.8f}}, Axis::Z, -2.5f, 2.5f);
        // The stripe is a box through the whole tent. It shows only because it is slightly larger
        // than the canvas at that height: 2.8 against about 2.56 at the sides, and 2.52 against
        // 2.5 at the ends.
        b.slot(1).box(Vec3(0, 1.0f, 0), Vec3(5.6f, 0.3f, 5.04f));
        b.slot(2).cylinder(Vec3(0, 1.6f, -2.9f), 0.05f, 3.2f, Axis::Y, 5);
        b.slot(2).cylinder(Vec3(0, 1.6f, 2.9f), 0.05f, 3.2f, Axis::Y, 5);
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::rearQuad() {
    return ContentLibrary::mesh("Prop/RearQuad", [] {
        MeshBuilder b("RearQuad");
        // A unit square centred on the origin, so an object's scale is directly its size.
        b.quad(Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0), Vec3(-0.5f, 0.5f, 0), Vec3(0, 0, -1));
        return b.build();
    });
}

std::shared_ptr<eng::Mesh> PropMeshes::groundQuad(float sizeX, float sizeZ) {
    return ContentLibrary::mesh(key("Prop/GroundQuad/%.2f/%.2f", sizeX, sizeZ), [=] {
        MeshBuilder b("GroundQuad");
        // Halving the sizes centres the quad on the origin, so it turns about its middle.
        const float x = sizeX * 0.5f, z = sizeZ * 0.5f;
        b.quad(Vec3(-x, 0, -z), Vec3(x, 0, -z), Vec3(x, 0, z), Vec3(-x, 0, z), Vec3(0, 1, 0));
        return b.build();
    });
}

}  // namespace content

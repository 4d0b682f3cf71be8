#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace content {

// The meshes of the level props, each built once per process (by name, in
// the content library) and shared by every tile that places it. Props stand
// on their local origin unless said otherwise, facing -z (towards the
// traffic) where they face at all.
class PropMeshes {
public:
    static std::shared_ptr<eng::Mesh> tree();
    // With snow on its tiers when `snowy`.
    static std::shared_ptr<eng::Mesh> pine(bool snowy);
    static std::shared_ptr<eng::Mesh> bush();
    static std::shared_ptr<eng::Mesh> palm();
    static std::shared_ptr<eng::Mesh> turbineTower();
    // Three blades in the xy plane, turning about z.
    static std::shared_ptr<eng::Mesh> turbineRotor();
    // Slot 0 frame and posts, slot 1 the printed face (towards the traffic, -z).
    static std::shared_ptr<eng::Mesh> billboard();
    // The LED screen's quad, facing -z.
    static std::shared_ptr<eng::Mesh> billboardScreen();
    // A pole standing on its foot.
    static std::shared_ptr<eng::Mesh> pole(float height, float radius);
    // A box centred on the origin.
    static std::shared_ptr<eng::Mesh> box(const eng::Vec3& size);
    // Walls (slot 0), window bands (slot 1), roof (slot 2).
    static std::shared_ptr<eng::Mesh> building(const eng::Vec3& size);
    // A pole with an arm reaching towards +x and a lamp head at its end.
    static std::shared_ptr<eng::Mesh> streetLamp();
    static std::shared_ptr<eng::Mesh> searchBeam();
    static std::shared_ptr<eng::Mesh> cactus();
    static std::shared_ptr<eng::Mesh> rock();
    static std::shared_ptr<eng::Mesh> mesa();
    static std::shared_ptr<eng::Mesh> dune();
    // A flat strip from the origin along +x and +z.
    static std::shared_ptr<eng::Mesh> water(float width, float length);
    static std::shared_ptr<eng::Mesh> windpumpTower();
    // Twelve narrow blades in the xy plane.
    static std::shared_ptr<eng::Mesh> windpumpWheel();
    static std::shared_ptr<eng::Mesh> dish();
    // A gate spanning the road, posts `halfSpan` either side.
    static std::shared_ptr<eng::Mesh> torii(float halfSpan);
    static std::shared_ptr<eng::Mesh> pagoda();
    // Four blades in the local xz plane.
    static std::shared_ptr<eng::Mesh> pinwheel();
    static std::shared_ptr<eng::Mesh> snowman();
    static std::shared_ptr<eng::Mesh> pyramid();
    static std::shared_ptr<eng::Mesh> obelisk();

    // Roadside posts: slot 0 the post, slot 1 its reflector, lamp or tip (facing -z).
    enum class Post { Delineator, Bollard, TelegraphPole, Stake, Column, Lantern, SnowPole };
    static std::shared_ptr<eng::Mesh> roadsidePost(Post kind);
    // Landmarks. A barn (slot 0 walls, 1 roof, 2 trim) and a silo beside it.
    static std::shared_ptr<eng::Mesh> farm();
    // A glass tower with a setback and a spire: slot 0 frame, 1 glass, 2 crown.
    static std::shared_ptr<eng::Mesh> glassTower(float width, float height);
    // A television tower: slot 0 shaft, 1 the pod, 2 the antenna.
    static std::shared_ptr<eng::Mesh> tvTower();
    // A clock tower: slot 0 brick, 1 roof, 2 the clock faces.
    static std::shared_ptr<eng::Mesh> clockTower();
    // A neon sign's face on a building front, facing -x (slot 0) and its frame (slot 1).
    static std::shared_ptr<eng::Mesh> neonSign(float width, float height);
    // A log cabin: slot 0 logs, 1 snowy roof, 2 chimney.
    static std::shared_ptr<eng::Mesh> cabin();
    // A desert tent: slot 0 cloth, 1 stripes, 2 poles.
    static std::shared_ptr<eng::Mesh> tent();
    // A flat quad on the ground centred on the origin, `size` across x and z (a light pool).
    static std::shared_ptr<eng::Mesh> groundQuad(float sizeX, float sizeZ);

    // A unit quad centred on the origin in the xy plane, facing -z (scaled by its object).
    static std::shared_ptr<eng::Mesh> rearQuad();

    // A mesh name with up to two numbers formatted into `pattern`.
    static std::string key(const char* pattern, float a, float b = 0);
};

}  // namespace content

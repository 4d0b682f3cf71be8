// Cached world transforms: every change reaches the changed object and its
// descendants, and cached values match an uncached walk up the parents bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

using namespace eng;

namespace {

// The local matrix as the transform defines it, from the local values alone.
Mat4 localOf(const Transform& t) {
    // The order is scale, then rotation, then translation: the quaternion fills the upper 3x3,
    // each basis column is stretched by its own scale factor, and the last column is replaced by
    // the position with w = 1. The results are compared bit for bit, so even an algebraically
    // equal rearrangement could fail.
    Mat4 m = glm::mat4_cast(t.localRotation());
    m[0] *= t.localScale().x;
    m[1] *= t.localScale().y;
    m[2] *= t.localScale().z;
    m[3] = Vec4(t.localPosition(), 1.0f);
    return m;
}

// World values without any cache, by the same walks as the transform documents.
struct Uncached {
    Mat4 world;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The world matrix is folded upward from the object, root * (mid * leaf) for a leaf two levels
// down. Float products are not associative, so the grouping is part of the expected value.
Uncached uncached(const Transform& t) {
    Uncached u{localOf(t), t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        u.world = localOf(*p) * u.world;
        u.rotation = p->localRotation() * u.rotation;
        // Scales multiply component by component and ignore the rotations between levels, so under
        // a turned parent with uneven scale this is only an approximation of the true world scale.
        u.scale *= p->localScale();
    }
    // The position does not come from the last column of u.world. It is the local position sent
    // through the parent's own product, which rounds differently. A root skips this and keeps its
    // local position untouched.
    if (const Transform* p = t.parent()) {
        Mat4 pw = localOf(*p);
        for (const Transform* q = p->parent(); q; q = q->parent()) pw = localOf(*q) * pw;
        u.position = Vec3(pw * Vec4(t.localPosition(), 1.0f));
    }
    return u;
}

// Comparing bytes is stricter than ==, because 0.0 and -0.0 count as different. It suits only
// types without padding, such as the float vectors, quaternions and matrices passed here.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The name in each message tells which object of the tree failed. The calls also read the cached
// values, so the tests use this both to check a transform and to make sure it has been read before
// the next change.
void expectMatchesUncached(const Transform& t) {
    const Uncached u = uncached(t);
    const std::string& name = t.gameObject().name();
    EXPECT_TRUE(sameBits(t.localToWorldMatrix(), u.world)) << name << " matrix";
    // The expected inverse is taken from the whole world matrix. Chaining the inverses of the
    // local matrices would give nearly the same numbers but not the same bits.
    EXPECT_TRUE(sameBits(t.worldToLocalMatrix(), glm::inverse(u.world))) << name << " inverse";
    EXPECT_TRUE(sameBits(t.position(), u.position)) << name << " position";
    EXPECT_TRUE(sameBits(t.rotation(), u.rotation)) << name << " rotation";
    EXPECT_TRUE(sameBits(t.lossyScale(), u.scale)) << name << " scale";
}

}  // namespace

TEST(TransformCache, ChangesReachTheObjectAndItsDescendantsOnly) {
    // root -> mid -> leaf, a sibling of mid under root, and a second root.
    struct Case {
        const char* name;
        // The change looks its objects up by name because the table is built before any engine or
        // object exists.
        std::function<void(std::map<std::string, GameObject*>&)> change;
        std::set<std::string> moved;  // whose world stamp changes
    };
    // The name must be one of the five created in the loop below: operator[] on the map would
    // insert a null pointer for an unknown one, and this would dereference it.
    auto t = [](std::map<std::string, GameObject*>& o, const char* n) -> Transform& { return o[n]->transform(); };
    const std::set<std::string> underRoot{"root", "mid", "leaf", "sibling"};
    const std::set<std::string> underMid{"mid", "leaf"};
    const Case cases[] = {
        {"root moves", [&](auto& o) { t(o, "root").setPosition({3, -1, 7}); }, underRoot},
        {"root turns", [&](auto& o) { t(o, "root").setLocalRotation(quatFromEuler({10, 80, -5})); }, underRoot},
        {"root turns by Euler", [&](auto& o) { t(o, "root").setLocalEulerAngles({0, -30, 15}); }, underRoot},
        {"root scales", [&](auto& o) { t(o, "root").setLocalScale({2, 0.5f, 3}); }, underRoot},
        {"mid moves in world space", [&](auto& o) { t(o, "mid").setPosition({-4, 2, 9}); }, underMid},
        {"mid moves locally", [&](auto& o) { t(o, "mid").setLocalPosition({1, 1, 1}); }, underMid},
        {"mid turns in world space", [&](auto& o) { t(o, "mid").setRotation(quatFromEuler({0, 45, 0})); }, underMid},
        {"mid turns by world Euler", [&](auto& o) { t(o, "mid").setEulerAngles({20, 0, 70}); }, underMid},
        {"mid translates along itself", [&](auto& o) { t(o, "mid").translate({0, 0, 2}); }, underMid},
        {"mid translates in the world", [&](auto& o) { t(o, "mid").translate({1, 0, 0}, Space::World); }, underMid},
        {"mid rotates about itself", [&](auto& o) { t(o, "mid").rotate({0, 30, 0}); }, underMid},
        {"mid rotates in the world", [&](auto& o) { t(o, "mid").rotate({15, 0, 0}, Space::World); }, underMid},
        {"leaf looks at a point", [&](auto& o) { t(o, "leaf").lookAt({5, 5, 5}); }, {"leaf"}},
        {"leaf scales", [&](auto& o) { t(o, "leaf").setLocalScale({1, 2, 1}); }, {"leaf"}},
        {"mid moves to the other root, keeping its pose",
         [&](auto& o) { o["mid"]->setParent(o["other"], true); }, underMid},
        {"mid moves to the other root, keeping its local values",
         [&](auto& o) { o["mid"]->setParent(o["other"], false); }, underMid},
        {"mid becomes a root", [&](auto& o) { t(o, "mid").setParent(nullptr, false); }, underMid},
        {"the other root moves", [&](auto& o) { t(o, "other").setPosition({0, 9, 0}); }, {"other"}},
    };
    // Each case gets a fresh engine and tree, so stamps and poses from one change cannot leak into
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        std::map<std::string, GameObject*> o;
        o["root"] = &engine.createObject("root");
        o["mid"] = &engine.createObject("mid", o["root"]);
        o["leaf"] = &engine.createObject("leaf", o["mid"]);
        o["sibling"] = &engine.createObject("sibling", o["root"]);
        o["other"] = &engine.createObject("other");
        // The starting pose makes world and local values differ at every level below the root. The
        // root's scale of 2, for example, puts mid 10 units away from it in the world although its
        // local offset is 5.
        t(o, "root").setPosition({1, 2, 3});
        t(o, "root").setLocalEulerAngles({0, 90, 0});
        t(o, "root").setLocalScale({2, 2, 2});
        t(o, "mid").setLocalPosition({0, 0, 5});
        t(o, "mid").setLocalEulerAngles({0, 0, 30});
        t(o, "leaf").setLocalPosition({1, 0, 0});
        t(o, "leaf").setLocalScale({0.5f, 1, 1});
        t(o, "sibling").setLocalPosition({-1, 0, 0});
        t(o, "other").setPosition({-3, 0, 4});
        t(o, "other").setLocalEulerAngles({0, 45, 0});

        // Read everything first so that a missed change would leave a stale value behind.
        std::map<std::string, std::uint64_t> before;
        for (auto& [name, obj] : o) {
            expectMatchesUncached(obj->transform());
            // The stamp is taken after the reads, here and again after the change, so the two are
            // compared at the same point of the read sequence.
            before[name] = obj->transform().worldStamp();
        }
        c.change(o);
        for (auto& [name, obj] : o) {
            expectMatchesUncached(obj->transform());
            // Comparing the two booleans checks both directions: a listed object must get a new
            // stamp and an unlisted one must keep its old one. Reparenting with the pose kept
            // still counts as a change for mid and leaf.
            EXPECT_EQ(obj->transform().worldStamp() != before[name], c.moved.count(name) == 1) << name;
        }
    }
}

TEST(TransformCache, ReparentingKeepsTheWorldPoseAndReadsRepeatWithoutChange) {
    Engine engine;
    GameObject& a = engine.createObject("a");
    a.transform().setPosition({5, 0, 0});
    a.transform().setLocalEulerAngles({0, 90, 0});
    GameObject& b = engine.createObject("b");
    b.transform().setPosition({0, 0, 10});
    GameObject& child = engine.createObject("child", &a);
    child.transform().setLocalPosition({0, 0, 1});
    // A copy by value, so it still holds the old position after the child has changed parents.
    const Vec3 world = child.transform().position();

    const std::uint64_t stamp = child.transform().worldStamp();
    EXPECT_EQ(child.transform().worldStamp(), stamp) << "reading changes nothing";
    child.setParent(&b, true);
    // A tolerance is needed here because keeping the pose under a new parent means deriving new
    // local values, which rounds.
    EXPECT_NEAR(glm::distance(child.transform().position(), world), 0.0f, 1e-5f);
    expectMatchesUncached(child.transform());
    // The old parent moving no longer reaches the child; the new one does.
    const std::uint64_t afterMove = child.transform().worldStamp();
    a.transform().setPosition({50, 0, 0});
    EXPECT_EQ(child.transform().worldStamp(), afterMove);
    b.transform().setPosition({0, 0, 20});
    EXPECT_NE(child.transform().worldStamp(), afterMove);
    expectMatchesUncached(child.transform());
}

TEST(TransformCache, AlternatingMovesOfTheRootAndAMiddleNodeStayExact) {
    // A moving root reuses the product below it; a middle change must rebuild it.
    Engine engine;
    GameObject& root = engine.createObject("root");
    GameObject& mid = engine.createObject("mid", &root);
    GameObject& leaf = engine.createObject("leaf", &mid);
    mid.transform().setLocalEulerAngles({0, 0, 30});
    leaf.transform().setLocalPosition({1, 2, 3});
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Steps 2 and 5 move mid and the other four move the root. The root also turns in every
        // step, so in steps 2 and 5 both levels have changed before the leaf is read.
        if (i % 3 == 2)
            mid.transform().setLocalPosition({0, static_cast<float>(i), 0});
        else
            root.transform().setPosition({static_cast<float>(i), 0, 1});
        root.transform().rotate({0, 10, 0});
        // The leaf is read before mid, so its value has to be right without mid having been read
        // first in that step.
        expectMatchesUncached(leaf.transform());
        expectMatchesUncached(mid.transform());
    }
}

TEST(TransformCache, MovesBetweenReadsOfSingleDescendantsReachEveryOne) {
    // Each step moves one transform and reads one other, so parts of the tree
    // are read long after their ancestors were marked, and some are re-marked
    // while still dirty from before.
    Engine engine;
    GameObject& root = engine.createObject("root");
    GameObject& mid = engine.createObject("mid", &root);
    GameObject& leaf = engine.createObject("leaf", &mid);
    GameObject& sibling = engine.createObject("sibling", &root);
    leaf.transform().setLocalPosition({1, 0, 0});
    sibling.transform().setLocalPosition({0, 2, 0});
    // Step 5 moves mid but reads the root, leaving mid and leaf unread when step 6 moves the root
    // above them.
    GameObject* const moved[] = {&root, &root, &mid, &root, &mid, &mid, &root, &root};
    GameObject* const read[] = {&leaf, &root, &mid, &sibling, &leaf, &root, &mid, &leaf};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        moved[i]->transform().translate({0.5f, 0, static_cast<float>(i)});
        expectMatchesUncached(read[i]->transform());
    }
    // The sibling was last read in step 3 and the root has moved twice since, in steps 6 and 7, so
    // this final pass catches a mark lost along the way.
    for (GameObject* o : {&root, &mid, &leaf, &sibling}) expectMatchesUncached(o->transform());
}

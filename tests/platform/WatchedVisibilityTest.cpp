// Visibility is computed for watched renderers only: those whose object has a
// component listening for visibility changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace eng;

namespace {

// ---------------------------------------------------------------- visibility

struct Watcher : Component {
    std::vector<std::string>* journal;
    explicit Watcher(std::vector<std::string>& j) : journal(&j) {}
    void onBecameVisible() override { journal->push_back("visible"); }
    void onBecameInvisible() override { journal->push_back("invisible"); }
};

TEST(EngineVisibility, UnwatchedRenderersAnswerWhenAskedAndStartQuietlyWhenWatched) {
    std::vector<std::string> j;
    Engine engine;
    engine.createObject("cam").addComponent<Camera>();
    GameObject& box = engine.createObject("box");
    box.transform().setPosition(Vec3(0, 0, 10));
    box.addComponent<MeshFilter>(Mesh::box());
    auto& r = box.addComponent<MeshRenderer>();
    engine.frame(1.0 / 60);
    EXPECT_TRUE(r.isVisible()) << "no listener: what the camera sees now";
    box.transform().setPosition(Vec3(0, 0, -10));
    EXPECT_FALSE(r.isVisible());
    box.transform().setPosition(Vec3(0, 0, 10));

    // A listener arrives while the box is in view: no news at the next pass.
    box.addComponent<Watcher>(j);
    engine.frame(1.0 / 60);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(r.isVisible());
    box.transform().setPosition(Vec3(0, 0, -10));
    EXPECT_TRUE(r.isVisible()) << "watched: as of the last pass";
    engine.frame(1.0 / 60);
    EXPECT_EQ(j, (std::vector<std::string>{"invisible"}));
}

}  // namespace

#pragma once
#include <memory>

namespace eng {
class Engine;
}

namespace content {

class ContentLibrary;

// The run's small templates: the checkpoint gate "checkpointWall", the
// floating bonus text "CheckpointTextMesh" and the overtake pop-up that the
// sound controller holds for the traffic.
class RunTemplates {
public:
    static constexpr const char* overtakePopUpPath = "PopUps/OvertakePopUp";

    static void registerTemplates(eng::Engine& engine, const std::shared_ptr<ContentLibrary>& library);
};

}  // namespace content

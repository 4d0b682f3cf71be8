#include "content/RunTemplates.h"

#include "content/ContentLibrary.h"
#include "content/MeshBuilder.h"
#include "content/ObjectBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TextMesh.h"
#include "run/Destroyer.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec3;

// Gate posts reach from the road (2 m below the gate's origin) to the banner;
// wide enough for every level's road.
constexpr float kGateHalfWidth = 5.2f;

std::shared_ptr<eng::Mesh> gateFrame() {
    return ContentLibrary::mesh("CheckpointGate/Frame", [] {
        MeshBuilder b("CheckpointGateFrame");
        for (float side : {-1.0f, 1.0f}) {
            b.cylinder(Vec3(side * kGateHalfWidth, -0.4f, 0), 0.14f, 3.2f, Axis::Y, 8);
            b.box(Vec3(side * kGateHalfWidth, -1.95f, 0), Vec3(0.6f, 0.1f, 0.6f));  // foot
        }
        b.box(Vec3(0, 1.25f, 0), Vec3(kGateHalfWidth * 2 + 0.3f, 0.12f, 0.2f));
        return b.build();
    });
}

// A chequered banner: slot 0 light squares, slot 1 dark.
std::shared_ptr<eng::Mesh> gateBanner() {
    return ContentLibrary::mesh("CheckpointGate/Banner", [] {
        MeshBuilder b("CheckpointGateBanner");
        const int columns = 26, rows = 2;
        const float w = kGateHalfWidth * 2 / columns, h = 0.25f;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                b.slot(static_cast<std::size_t>((c + r) % 2))
                    .box(Vec3(-kGateHalfWidth + w * (static_cast<float>(c) + 0.5f), 0.7f + h * (static_cast<float>(r) + 0.5f), 0),
                         Vec3(w, h, 0.06f));
        return b.build();
    });
}

eng::TextMesh& floatingText(ObjectBuilder& root, const Color& color, float characterSize) {
    auto& body = root.add<eng::Rigidbody>();
    body.useGravity = false;  // the run drives its velocity
    // On the root with the body, so the pop-up itself hears when it leaves the view.
    auto& text = root.add<eng::TextMesh>();
    text.color = color;
    text.characterSize = characterSize;
    text.anchor = eng::TextAnchor::MiddleCenter;
    text.alignment = eng::TextAlignment::Center;
    return text;
}

}  // namespace

void RunTemplates::registerTemplates(eng::Engine& engine, const std::shared_ptr<ContentLibrary>& library) {
    eng::Resources& res = engine.resources();

    // Placed 2 m above the road at the start x; no collider, so driving
    // through it never touches the car.
    res.addPrefab("checkpointWall", [library](eng::GameObject& root) {
        ObjectBuilder gate(root);
        gate.child("Frame").mesh(gateFrame(), library->material("GateFrame", Color(0.85f, 0.85f, 0.88f)));
        gate.child("Banner").mesh(gateBanner(), {library->material("GateLight", Color(0.97f, 0.97f, 0.97f)),
                                                 library->material("GateDark", Color(0.08f, 0.08f, 0.08f))});
        ObjectBuilder sign = gate.child("Label").at(0, 1.6f, -0.12f);
        auto& text = sign.add<eng::TextMesh>();
        text.text = "CHECKPOINT";
        text.color = Color::rgba8(255, 210, 40);
        text.characterSize = 0.35f;
        text.anchor = eng::TextAnchor::MiddleCenter;
        text.alignment = eng::TextAlignment::Center;
    });

    // The speed bonus text that rises ahead of the car at a checkpoint.
    res.addPrefab("CheckpointTextMesh", [](eng::GameObject& root) {
        ObjectBuilder popUp(root);
        floatingText(popUp, Color::rgba8(255, 215, 60), 0.26f).text = "Speed Bonus: +0 $!";
        popUp.add<Destroyer>();
    });

    // The overtake bonus text; the traffic writes "+" and the bonus into it.
    res.addPrefab(overtakePopUpPath, [](eng::GameObject& root) {
        ObjectBuilder popUp(root);
        floatingText(popUp, Color::rgba8(255, 230, 70), 0.23f).text = "+100";
        popUp.add<Destroyer>();
    }, "OvertakePopUp");
}

}  // namespace content

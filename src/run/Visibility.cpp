#include "run/Visibility.h"

#include "platform/core/Transform.h"

Visibility::Visibility() { expose("LoadLevelComponent2", [this] { LoadLevelComponent2(); }); }

void Visibility::onStart() { invokeRepeating("LoadLevelComponent2", 0, 0.05f); }

// A tile stays shown until the target is two tile lengths (scaled by the
// camera multiplier) past its start; once the target is nearly a loop past
// it, the tile jumps a loop ahead and is shown again on the next pass.
void Visibility::LoadLevelComponent2() {
    eng::GameObject* follow = target.get();
    if (!follow) return;
    const float pz = follow->transform().position().z;
    const float S = TerrainSize, N = TerrainTiles, m = CameraMultiplier;
    for (const eng::Ref<eng::GameObject>& ref : LevelF) {
        eng::GameObject* tile = ref.get();
        if (!tile) continue;
        eng::Transform& tr = tile->transform();
        const eng::Vec3 p = tr.position();
        eng::Transform* content = tr.childCount() > 0 ? tr.child(0) : nullptr;
        if (pz < p.z + 2 * S * m) {
            if (content) content->gameObject().setActive(true);
        } else {
            if (content) content->gameObject().setActive(false);
            if (pz > p.z + S * (N - m)) {
                Recalculate = {p.x, p.y, p.z + S * N};
                TerrainMoved = true;
                tr.setPosition(Recalculate);
            }
        }
    }
}

#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

// The menu camera's orbit around the showroom: a drag turns it (yaw with the
// horizontal movement, elevation with the vertical, held between yMinLimit
// and yMaxLimit); otherwise it turns slowly by rotationSpeed.
class DragMenuScript : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;
    eng::Vec2 cameraPosition{0, 2};
    float distance = 10;
    float xSpeed = 250;
    float ySpeed = 120;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    float rotationSpeed = 0;  // idle turning

    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;

    // Into (-360, 360] once, then held to [min, max].
    static float ClampAngle(float angle, float min, float max);

    float yaw() const { return x; }
    float elevation() const { return y; }

private:
    float x = 0, y = 0;
    eng::Quat rotation{1, 0, 0, 0};
    eng::Vec3 position{0, 0, 0};

    void place();
};

#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

// A traffic car's indicator lights: the blinking side light while the car
// changes lane, both lights (hazards) after a collision. Every field except
// Target and Target2 is set in the template; colours are on a 0-255 scale.
class LightChange : public eng::Component {
public:
    eng::Ref<eng::GameObject> Target;         // the light(s) being pulsed
    eng::Ref<eng::GameObject> Target2;
    bool Red_Activator = false;
    bool Green_Activator = false;
    bool Blue_Activator = false;
    float BaseRed = 0;
    float BaseGreen = 0;
    float BaseBlue = 0;
    float OscilationFrequency = 0;
    float RedOscilator = 0;
    float GreenOscilator = 0;
    float BlueOscilator = 0;
    float RedWave = 0;                        // last oscillation terms, 0..1 scale
    float GreenWave = 0;
    float BlueWave = 0;
    eng::Color ObjectColor = eng::Color::white();  // last pulsing colour
    float MultiplierPace = 0;
    // What every frame of the dark state reads, together and beside dark_.
    bool LightActivator = false;              // lights blinking
    bool LeftLane = false;                    // the left / right indicator is wanted
    bool RightLane = false;
    float PrimitiveRed = 0;
    float PrimitiveGreen = 0;
    float PrimitiveBlue = 0;
    float Red = 0;                            // last colour written, 0..1
    float Green = 0;
    float Blue = 0;
    eng::Vec3 OriginalScale{1, 1, 1};         // LightLeft's local scale at start
    eng::Ref<eng::GameObject> LightLeft;      // light objects
    eng::Ref<eng::GameObject> LightRight;

    void onStart() override;
    void onUpdate() override;

private:
    static void paint(eng::GameObject* light, const eng::Color& c);

    // What the dark state last put on the lights. Only this component paints
    // them, so while each is still the object painted, at the resting size,
    // with none of its components gone and no material slot replaced since
    // (its looks version), putting the same colour and size on again changes
    // nothing and is skipped.
    struct Dark {
        eng::Ref<eng::GameObject> left, right;
        std::uint64_t looks[2] = {0, 0};
        eng::Color color = eng::Color::white();
        eng::Vec3 scale{1, 1, 1};
        bool valid = false;
    };
    bool darkApplied(const eng::Color& off) const;
    void rememberDark(const eng::Color& off);
    Dark dark_;
};

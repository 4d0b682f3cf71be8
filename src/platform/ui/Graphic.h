#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

// Base of the interface elements that draw: a colour, whose alpha the
// opacity groups above multiply.
class Graphic : public Component {
public:
    Graphic() = default;

    const Color& color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a);

private:
    Color color_ = Color::white();
};

} // namespace eng

#pragma once
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace eng {

// Which point of the text block sits at the object's origin.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// How lines line up with each other inside the block.
enum class TextAlignment { Left, Center, Right };

// Text drawn in the world, in the object's local xy plane, read from the -z
// side (by a camera looking along +z). Lines are separated by '\n'.
class TextMesh : public Renderer {
public:
    // Used when fontSize is 0.
    static constexpr int defaultFontSize = 13;
    // A line is characterSize * fontSize * lineUnit tall in local units.
    static constexpr float lineUnit = 0.1f;
    // Average advance of one character, as a fraction of the line height.
    static constexpr float advanceRatio = 0.55f;

    std::string text;
    Color color = Color::white();
    std::string font;  // resource name; empty = the built-in font
    int fontSize = 0;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;

    float lineHeight() const;
    int lineCount() const;
    // Characters (code points) of the longest line.
    int longestLine() const;
    // The block's estimated box in local space, placed by the anchor; kept
    // until the text or a field it depends on changes.
    Bounds localBounds() const;
    std::optional<Bounds> worldBounds() const override;

private:
    Bounds measure() const;

    // localBounds() and what it was measured from.
    mutable std::string measuredText_;
    mutable Bounds measured_;
    mutable int measuredFontSize_ = 0;
    mutable float measuredCharacterSize_ = 0;
    mutable float measuredLineSpacing_ = 0;
    mutable TextAnchor measuredAnchor_ = TextAnchor::UpperLeft;
    mutable bool measuredValid_ = false;
};

}  // namespace eng
